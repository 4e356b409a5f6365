import { MotionConfig } from 'framer-motion';
import { Suspense, useEffect } from 'react';
import { useSettingsBodyClasses } from '../boot/useSettingsBodyClasses';
import { useLanguageSync } from '../i18n/useLanguageSync';
import { ScreenshareWizard } from '../features/screenshare';
import { SoftReloadOverlay, installSoftReload } from '../features/softReload';
import { Splash } from '../features/splash';
import { useThemeSync } from '../features/themes';
import { ToastRegion } from '../ui';
import { AppRoutes } from './AppRoutes';
import { LoadingScreen } from './LoadingScreen';
import { LoadFailureBoundary } from '../failure/LoadFailureBoundary';

export interface BootPlan {
  standalone: boolean;
  showSplash: boolean;
  showSoftReloadOverlay: boolean;
}

/** Mounted inside the router; picks the wizard window's single screen or the application. */
export function Root({ plan }: { plan: BootPlan }) {
  useThemeSync();
  useLanguageSync();
  useSettingsBodyClasses();
  useEffect(() => installSoftReload(), []);

  return (
    <MotionConfig reducedMotion="user">
      {plan.standalone ? (
        <LoadFailureBoundary>
          <Suspense fallback={<LoadingScreen />}>
            <ScreenshareWizard />
          </Suspense>
        </LoadFailureBoundary>
      ) : (
        <>
          <AppRoutes />
          <Splash visible={plan.showSplash} />
          <SoftReloadOverlay initiallyVisible={plan.showSoftReloadOverlay} />
        </>
      )}
      <ToastRegion />
    </MotionConfig>
  );
}
