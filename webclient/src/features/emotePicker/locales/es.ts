import type { Texts } from './en';

const es: Texts = {
  open: 'Selector de emojis',
  dialog: 'Emojis y stickers',
  tabs: { emojis: 'Emojis', stickers: 'Stickers' },
  search: 'Buscar emojis...',
  sources: 'Fuentes',
  defaultEmojis: 'Emojis predeterminados',
  personalEmojis: 'Emojis personales',
  currentServer: '{{name}} (este servidor)',
  externalNotAllowed: 'Las expresiones externas no están permitidas en esta pestaña',
  noServers: 'No hay servidores disponibles.',
  loadingExpressions: 'Cargando expresiones...',
  loadingEmoji: 'Cargando datos de emojis...',
  loadFailed: 'No se pudieron cargar las expresiones',
  retry: 'Reintentar',
  recent: 'Recientes',
  categoriesLabel: 'Categorías de emojis',
  defaultResults: 'Resultados de emojis predeterminados',
  noMatchingDefault: 'Ningún emoji predeterminado coincide.',
  categories: {
    people: 'Personas',
    nature: 'Naturaleza',
    food: 'Comida',
    activities: 'Actividades',
    travel: 'Viajes',
    objects: 'Objetos',
    symbols: 'Símbolos',
    flags: 'Banderas',
  },
  sections: {
    personalEmotes: 'Emotes personales',
    serverEmotes: 'Emotes del servidor',
    personalStickers: 'Stickers personales',
    serverStickers: 'Stickers del servidor',
  },
  noMatching: {
    personalEmotes: 'Ningún emote personal coincide.',
    serverEmotes: 'Ningún emote del servidor coincide.',
    personalStickers: 'Ningún sticker personal coincide.',
    serverStickers: 'Ningún sticker del servidor coincide.',
  },
  noneAvailable: {
    personalEmotes: 'No hay emotes personales disponibles.',
    serverEmotes: 'No hay emotes del servidor disponibles.',
    personalStickers: 'No hay stickers personales disponibles.',
    serverStickers: 'No hay stickers del servidor disponibles.',
  },
};

export default es;
