import type { InvitesTexts } from './en';

const es: InvitesTexts = {
  routeLabel: 'la página de invitación',
  eyebrow: 'Te invitaron a unirte a',
  loading: 'Buscando tu invitación…',
  accept: 'Aceptar invitación',
  joining: 'Uniéndote…',
  joined: 'Te uniste a {{name}}. Te llevamos allí…',
  openRealm: 'Abrir {{name}}',
  opening: 'Te llevamos a {{name}}…',
  signInFirst: 'Inicia sesión con tu cuenta de Wrenhold para aceptar esta invitación.',
  goHome: 'Ir a Wrenhold',
  invalid: 'Código de invitación no válido',
  expired: 'La invitación caducó o ya se usó',
  loadFailed: 'No se pudo cargar la invitación',
  acceptFailed: 'No se pudo aceptar la invitación',
  uses: '{{count}} miembros se unieron con esta invitación',
};

export default es;
