// Review page for the design system, built only by scripts/screenshots.mjs (never part of
// the client): a dialog with a form, a field error and a tooltip, in any theme and language.
import { createRoot } from 'react-dom/client';
import '../../styles/themes.css';
import '../../styles/tokens.css';
import '../../styles/global.css';
import { DialogGallery } from './DialogGallery';

const params = new URLSearchParams(window.location.search);
document.documentElement.dataset.theme = params.get('theme') ?? 'dark-wren';
const language = params.get('lang') === 'es' ? 'es' : 'en';
document.documentElement.lang = language;
createRoot(document.getElementById('root')!).render(<DialogGallery language={language} />);
