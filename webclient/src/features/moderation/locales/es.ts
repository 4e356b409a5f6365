import type { ModerationTexts } from './en';

const es: ModerationTexts = {
  cancel: 'Cancelar',
  reason: 'Motivo (opcional)',
  reasonPlaceholder: 'Escribe un motivo...',
  kick: {
    title: 'Expulsar miembro',
    body: '¿Expulsar a {{username}} de este servidor? Podrá volver a unirse con una invitación.',
    action: 'Expulsar miembro',
    busy: 'Expulsando...',
    failed: 'No se pudo expulsar al miembro.',
    done: '{{username}} ha sido expulsado',
  },
  ban: {
    title: 'Vetar miembro',
    body: '¿Vetar para siempre a {{username}} de este servidor? No podrá volver a unirse.',
    action: 'Vetar miembro',
    busy: 'Vetando...',
    failed: 'No se pudo vetar al miembro.',
    done: '{{username}} ha sido vetado',
  },
};

export default es;
