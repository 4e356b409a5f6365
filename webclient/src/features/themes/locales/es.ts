import type { ThemesTexts } from './en';

const es: ThemesTexts = {
  label: 'Tema',
  names: {
    'retro-discord': 'Retro',
    'dark-wren': 'Reyezuelo oscuro',
    'angel-wren': 'Reyezuelo ángel',
    'midnight-wren': 'Reyezuelo medianoche',
  },
  remove: 'Quitar {{theme}}',
  import: 'Importar tema',
  downloadTemplate: '↓ Descargar plantilla de tema',
};

export default es;
