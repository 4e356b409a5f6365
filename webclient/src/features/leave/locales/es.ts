import type { LeaveTexts } from './en';

const es: LeaveTexts = {
  title: '¿Cerrar Wrenhold durante una llamada?',
  message:
    'Sigues conectado a una sesión de voz. Cerrar Wrenhold te desconectará de la voz o las llamadas. Activa «El botón de cerrar minimiza a la bandeja» si quieres que Wrenhold siga conectado en segundo plano.',
  close: 'Cerrar aplicación',
  stay: 'Seguir abierta',
};

export default es;
