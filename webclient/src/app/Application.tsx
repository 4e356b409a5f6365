import { useCentralVersionCheck } from '../boot/useCentralVersionCheck';
import { useCompositorClass } from '../boot/useCompositorClass';
import { useDesktopSettingsPush } from '../boot/useDesktopSettingsPush';
import { useShellAppVersion } from '../boot/useShellAppVersion';
import { APP_MOUNTS } from '../features/registry';
import { ModalHost } from './ModalHost';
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
      {APP_MOUNTS.map((Mount, index) => (
        <Mount key={index} />
      ))}
    </>
  );
}
