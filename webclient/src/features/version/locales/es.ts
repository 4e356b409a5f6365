import type { VersionTexts } from './en';

const es: VersionTexts = {
  banner: 'El servidor de autenticación recomienda ahora la versión {{recommended}}. Aún usas la versión {{client}}.',
  bannerLine: 'Actualiza y recarga para obtener las novedades.',
  updateReload: 'Actualizar y recargar',
  dismiss: 'Descartar',
  forceDesktop: 'Forzar la próxima actualización de escritorio',
  queueOk: 'La próxima actualización de escritorio se instalará automáticamente cuando termine de descargarse.',
  queueFailed: 'No se pudo programar la próxima actualización de escritorio.',
};

export default es;
