import type { ExpressionsTexts } from './en';

const es: ExpressionsTexts = {
  heading: 'Expresiones',
  uploadHeading: 'Subir',
  name: 'Nombre',
  nameHint: 'Usa los campos de nombre de cada archivo, abajo',
  nameFor: 'Nombre para {{file}}',
  type: 'Tipo',
  files: 'Archivos',
  upload: 'Subir',
  uploading: 'Subiendo...',
  uploadingCount: 'Subiendo ({{count}})...',
  nameRequired: 'El nombre de la expresión es obligatorio al subir un solo archivo',
  noFiles: 'Selecciona uno o más archivos para subir',
  uploadFailed: 'La subida falló',
  emoteHint:
    'El tamaño recomendado para un emote es 512x512. Las subidas se normalizan y las variantes (256/128/96/64/32/16) se generan automáticamente, ampliando las imágenes más pequeñas.',
  stickerHint: 'Los stickers se normalizan a 320x320 automáticamente al subirlos.',
  animatedHint: 'Las subidas GIF/APNG animadas conservan su animación.',
  labels: {
    emotes: 'Máx. de emotes',
    'anim-emotes': 'Máx. de emotes animados',
    stickers: 'Máx. de stickers',
    'anim-stickers': 'Máx. de stickers animados',
  },
  empty: 'Aún no hay {{type}}.',
  delete: 'Eliminar',
  deleteNamed: 'Eliminar {{name}}',
  confirmTitle: 'Eliminar expresión',
  confirmDelete: '¿Eliminar esta expresión?',
  cancel: 'Cancelar',
  loadFailed: 'No se pudieron cargar las expresiones',
  deleteFailed: 'No se pudo eliminar la expresión',
  loading: 'Cargando…',
};

export default es;
