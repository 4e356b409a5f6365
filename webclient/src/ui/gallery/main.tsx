// Review page for the design system, built only by scripts/screenshots.mjs (never part of
// the client): a dialog with a form, a field error and a tooltip, or a real dialog of the
// client (?view=roles, ?view=appearance), in any theme and language.
import { Suspense } from 'react';
import { createRoot } from 'react-dom/client';
import { featureTexts } from '../../features/registry';
import { initTranslations, provideAreaTexts } from '../../i18n/setup';
import '../../styles/themes.css';
import '../../styles/tokens.css';
import '../../styles/global.css';
import { DialogGallery } from './DialogGallery';
import { AppearanceGallery } from './AppearanceGallery';
import { RolePreviewGallery } from './RolePreviewGallery';

const params = new URLSearchParams(window.location.search);
document.documentElement.dataset.theme = params.get('theme') ?? 'dark-wren';
const language = params.get('lang') === 'es' ? 'es' : 'en';
document.documentElement.lang = language;

provideAreaTexts(featureTexts);
void initTranslations(language).then(() => {
  createRoot(document.getElementById('root')!).render(
    params.get('view') ? (
      <Suspense fallback={null}>{params.get('view') === 'roles' ? <RolePreviewGallery /> : <AppearanceGallery />}</Suspense>
    ) : (
      <DialogGallery language={language} />
    ),
  );
});
