import type { DesktopOptionsTexts } from './en';

const es: DesktopOptionsTexts = {
  title: 'Escritorio',
  openOnStartup: { label: 'Abrir Wrenhold al iniciar', description: 'Se abre automáticamente al iniciar Windows' },
  minimizeToTray: { label: 'El botón de cerrar minimiza a la bandeja', description: 'Mantiene Wrenhold en la bandeja del sistema en lugar de cerrarlo' },
  openLinksInApp: { label: 'Abrir enlaces en Wrenhold', description: 'Abre enlaces e insertados en una ventana de la aplicación en lugar de tu navegador predeterminado' },
};

export default es;
