import type { MediaTexts } from './en';

const es: MediaTexts = {
  crop: {
    hint: 'Arrastra para colocar. Usa el zoom para encuadrar el recorte.',
    zoom: 'Zoom',
    apply: 'Aplicar recorte',
    applying: 'Aplicando...',
    cancel: 'Cancelar',
    preview: 'Zona de recorte: arrastra o usa las flechas para mover la imagen',
    loadFailed: 'No se pudo abrir esta imagen.',
  },
};

export default es;
