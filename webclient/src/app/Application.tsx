import { useCentralVersionCheck } from '../boot/useCentralVersionCheck';
import { useCompositorClass } from '../boot/useCompositorClass';
import { useDesktopSettingsPush } from '../boot/useDesktopSettingsPush';
import { useShellAppVersion } from '../boot/useShellAppVersion';
import { CloseInCallDialog } from '../leave/CloseInCallDialog';
import { ModalHost } from '../lazy/ModalHost';
import { ScreenChoice } from './ScreenChoice';

/** The full client: boot-time work plus the screen that fits the session. */
export function Application() {
  useCentralVersionCheck();
  useDesktopSettingsPush();
  useShellAppVersion();
  useCompositorClass();
  return (
    <>
      <ScreenChoice />
      <ModalHost />
      <CloseInCallDialog />
    </>
  );
}
