import { MotionConfig } from 'framer-motion';
import { Suspense, useEffect } from 'react';
import { useSettingsBodyClasses } from '../boot/useSettingsBodyClasses';
import { useLanguageSync } from '../i18n/useLanguageSync';
import { ScreenshareWizard } from '../lazy/lazyModules';
import { SoftReloadOverlay } from '../reload/SoftReloadOverlay';
import { installSoftReload } from '../reload/softReload';
import { Splash } from '../splash/Splash';
import { useThemeSync } from '../themes/useThemeSync';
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
