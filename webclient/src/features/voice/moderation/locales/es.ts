import type { VoiceModerationTexts } from './en';

const es: VoiceModerationTexts = {
  volume: 'Volumen del usuario',
  volumePercent: '{{percent}} %',
  blocked: 'Bloqueado',
  volumeUnavailable: 'Volumen no disponible para usuarios bloqueados',
  moderation: 'Moderación de voz',
  serverMute: 'Silenciar en el servidor',
  serverUnmute: 'Quitar silencio del servidor',
  serverDeafen: 'Ensordecer en el servidor',
  serverUndeafen: 'Quitar ensordecimiento del servidor',
  moveToVoice: 'Mover a un canal de voz',
  moveTo: 'Mover a {{channel}}',
  disconnect: 'Desconectar de la voz',
  leave: 'Salir de la voz',
};

export default es;
