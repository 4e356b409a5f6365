import type { ConnectionTexts } from './en';

const es: ConnectionTexts = {
  reconnecting: 'Reconectando...',
  disconnected: 'Desconectado',
  restartingCountdown: 'El reino se está reiniciando... Reconectando en {{seconds}}s',
  restartingWaiting: 'El reino se está reiniciando... Esperando a que el reino arranque...',
  barLabel: 'Conexión',
  promptVoice: 'Te desconectaste del canal de voz {{channel}}.',
  promptTheater: 'Te desconectaste del teatro {{channel}}.',
  promptLabel: 'Aviso de reconexión',
  reconnect: 'Reconectar',
  dismiss: 'Descartar',
};

export default es;
