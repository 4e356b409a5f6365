import moderation from '../moderation/locales/es';
import type en from './en';

const es: typeof en = {
  members: 'En {{channel}}',
  join: 'Unirse a la voz',
  leave: 'Salir de la voz',
  mute: 'Silenciar micrófono',
  unmute: 'Activar micrófono',
  deafen: 'Ensordecer',
  undeafen: 'Dejar de ensordecer',
  cameraOn: 'Encender la cámara',
  cameraOff: 'Apagar la cámara',
  speaking: 'Hablando',
  marks: {
    muted: 'Micrófono silenciado',
    deafened: 'Ensordecido',
    serverMuted: 'Silenciado por un moderador',
    serverDeafened: 'Ensordecido por un moderador',
  },
  status: {
    'No media server': 'Sin servidor de medios',
    Connected: 'Voz conectada',
    Connecting: 'Conectando',
    Reconnecting: 'Reconectando',
    Disconnected: 'Desconectado',
  },
  privacy: 'Transporte cifrado, enrutado por el servidor de medios; no está cifrado de extremo a extremo.',
  bar: 'Conexión de voz',
  noVideo: 'Nadie tiene la cámara encendida.',
  channelIntro: 'Habla con los demás en {{channel}}.',
  inChannel: 'Estás en este canal de voz.',
  permission: {
    title: 'Sin permiso para conectarte',
    body: 'No tienes permiso para conectarte a este canal de voz. Pide a un moderador el permiso Conectarse a la voz.',
  },
  noMicrophone: {
    title: 'No hay micrófono disponible',
    body: 'No se pudo abrir el micrófono. Revisa el permiso del navegador y el dispositivo de entrada en los ajustes de voz, o únete sin micrófono solo para escuchar.',
    joinWithout: 'Unirse sin micrófono',
  },
  close: 'Cerrar',
  latency: '{{rtt}} ms (media {{mean}} ms)',
  watchShare: 'Ver la pantalla de {{name}}',
  stopWatching: 'Dejar de ver',
  moderation,
};

export default es;
