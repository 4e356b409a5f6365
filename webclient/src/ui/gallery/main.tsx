// Review page for the design system, built only by scripts/screenshots.mjs (never part of
// the client): a dialog with a form, a field error and a tooltip, or a real dialog of the
// client (?view=roles, ?view=appearance), or every construct of the message renderer
// (?view=markup), in any theme and language.
import { Suspense } from 'react';
import { createRoot } from 'react-dom/client';
import { markupArea } from '../../features/markup';
import { featureTexts } from '../../features/registry';
import { initTranslations, provideAreaTexts } from '../../i18n/setup';
import '../../styles/themes.css';
import '../../styles/tokens.css';
import '../../styles/global.css';
import { DialogGallery } from './DialogGallery';
import { AppearanceGallery } from './AppearanceGallery';
import { MarkupGallery } from './MarkupGallery';
import { RolePreviewGallery } from './RolePreviewGallery';

const params = new URLSearchParams(window.location.search);
document.documentElement.dataset.theme = params.get('theme') ?? 'dark-wren';
const language = params.get('lang') === 'es' ? 'es' : 'en';
document.documentElement.lang = language;

// The markup area is not registered with the application yet; its texts are added here.
provideAreaTexts((lang) => ({ ...featureTexts(lang), [markupArea.id]: markupArea.texts[lang] }));
void initTranslations(language).then(() => {
  createRoot(document.getElementById('root')!).render(
    params.get('view') ? (
      <Suspense fallback={null}>
        {params.get('view') === 'roles' ? <RolePreviewGallery /> : params.get('view') === 'markup' ? <MarkupGallery /> : <AppearanceGallery />}
      </Suspense>
    ) : (
      <DialogGallery language={language} />
    ),
  );
});
