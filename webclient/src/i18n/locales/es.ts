// Texts of the shared pieces (application shell, load failure, ui). Each feature area
// keeps its own under features/<area>/locales, merged in by the feature registry.
import type { TranslationTree } from './en';

const es: TranslationTree = {
  app: {
    name: 'Wrenhold',
    tagline: 'Una acogedora aplicación de chat autoalojada',
    loading: 'Cargando…',
  },
  failure: {
    heading: 'Los reyezuelos encontraron un problema',
    headingWithLabel: 'Los reyezuelos encontraron un problema al cargar {{label}}.',
    headingPlain: 'Los reyezuelos encontraron un problema.',
    body: 'No se pudo cargar un módulo del cliente. Normalmente significa que la aplicación se actualizó pero tu navegador aún tiene en caché HTML o referencias de recursos antiguas.',
    unknownError: 'Error desconocido',
    clearCacheReload: 'Borrar caché y recargar',
    ignore: 'Ignorar',
    desktopUpdates: 'Actualizaciones de escritorio',
    checkUpdates: 'Buscar actualizaciones',
    forceNextUpdate: 'Forzar la próxima actualización',
    restartToUpdate: 'Reiniciar para actualizar',
    noUpdateMessage: 'Busca una actualización de escritorio antes de recargar si esto sigue fallando.',
    updateReady: 'La actualización de escritorio{{version}} está lista para instalarse.',
    checkFailed: 'No se pudieron buscar actualizaciones.',
    queueOk: 'La próxima actualización de escritorio se instalará automáticamente cuando esté lista.',
    queueFailed: 'No se pudo programar la próxima actualización de escritorio.',
    installNotReady: 'La actualización aún no está lista.',
    installFailed: 'No se pudo reiniciar para actualizar.',
  },
  routes: {
    app: 'la aplicación',
  },
  common: { close: 'Cerrar', loading: 'Cargando…' },
  lazy: { placeholder: '{{name}} aún no está disponible en esta versión.' },
};

export default es;
