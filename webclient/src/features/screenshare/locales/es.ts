import type { ScreenshareTexts } from './en';

const es: ScreenshareTexts = {
  wizard: {
    title: 'Configuración de pantalla compartida',
    body: 'Aquí se abre la configuración guiada de pantalla compartida.',
  },
};

export default es;
