import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { BrowserRouter } from 'react-router';
import { Root, type BootPlan } from './app/Root';
import { routerBasename } from './app/routerBasename';
import { isStandaloneWizard } from './app/standaloneMode';
import { featureTexts } from './features/registry';
import { initTranslations, provideAreaTexts } from './i18n/setup';
import { softReloadOverlayRequested } from './features/softReload';
import { getSoundPlayer, installSoundDebugGlobal } from './features/sounds';
import { reportPolicyViolations } from './securityPolicy';
import { shouldShowSplash } from './features/splash';
import './styles/themes.css';
import './styles/tokens.css';
import './styles/global.css';

async function boot(): Promise<void> {
  reportPolicyViolations();
  provideAreaTexts(featureTexts);
  await initTranslations();
  installSoundDebugGlobal();
  getSoundPlayer().attachListeners();

  const standalone = isStandaloneWizard();
  const plan: BootPlan = {
    standalone,
    showSplash: !standalone && shouldShowSplash(window.location.pathname),
    showSoftReloadOverlay: !standalone && softReloadOverlayRequested(),
  };

  createRoot(document.getElementById('root')!).render(
    <StrictMode>
      <BrowserRouter basename={routerBasename()}>
        <Root plan={plan} />
      </BrowserRouter>
    </StrictMode>,
  );
}

void boot();
