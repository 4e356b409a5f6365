import type { InvitesTexts } from './en';

const es: InvitesTexts = {
  routeLabel: 'la página de invitación',
};

export default es;
