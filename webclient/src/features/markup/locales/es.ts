import type { MarkupTexts } from './en';

const es: MarkupTexts = {
  copy: 'Copiar',
  copied: '¡Copiado!',
  spoiler: 'Spoiler',
  forwardedFrom: '↗ Reenviado desde {{name}}',
  unknownRealm: 'Desconocido',
  time: {
    today: 'Hoy a las {{time}}',
    yesterday: 'Ayer a las {{time}}',
  },
  invite: {
    site: 'Invitación de Wrenhold',
    title: 'Invitación para unirse al servidor',
    open: 'Abrir invitación',
  },
  twitch: {
    site: 'Twitch',
    blocked: 'La política de seguridad de Twitch bloquea sus emisiones en directo dentro de la aplicación de escritorio. Ábrela en el navegador.',
    open: 'Abrir emisión de Twitch',
  },
  iwara: {
    resolving: 'Obteniendo el contenido...',
    failed: 'Este vídeo no se puede insertar aquí por las restricciones del navegador.',
    open: 'Abrir en Iwara',
  },
  kick: {
    streamer: 'Streamer',
    watch: '{{name}} - Ver en Kick',
  },
  document: {
    open: 'Abrir documento',
  },
  preview: {
    website: 'Sitio web',
  },
  cover: {
    label: 'Adjunto delicado',
    reveal: 'Mostrar',
    spoiler: 'Spoiler',
    lewd: 'Obsceno',
    blood: 'Sangre',
    gore: 'Violencia explícita',
  },
  voice: {
    play: 'Reproducir',
    pause: 'Pausar',
    seek: 'Posición',
    speed: 'Velocidad de reproducción',
    volume: 'Volumen',
    mute: 'Silenciar',
    unmute: 'Activar sonido',
  },
  attachment: {
    forward: 'Reenviar',
    forwardNamed: 'Reenviar {{name}}',
    voiceMessage: 'Mensaje de voz',
  },
  viewer: {
    label: 'Visor de contenido',
    previous: 'Anterior',
    next: 'Siguiente',
    close: 'Cerrar',
    download: 'Descargar',
    open: 'Abrir en el navegador',
    forward: 'Reenviar',
    position: '{{at}} de {{count}}',
  },
  forward: {
    title: 'Reenviar contenido',
    search: 'Buscar canales o mensajes directos...',
    targets: 'Canales',
    send: 'Enviar',
    to: 'Reenviar a #{{name}}',
    none: 'Ningún canal coincide.',
    done: 'Reenviado',
    close: 'Cerrar',
  },
};

export default es;
