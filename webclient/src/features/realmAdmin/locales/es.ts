import auditLog from '../auditLog/locales/es';
import expressions from '../expressions/locales/es';
import type { RealmAdminTexts } from './en';

const es: RealmAdminTexts = {
  title: 'Ajustes del reino',
  sectionsLabel: 'Secciones de ajustes',
  openSettings: 'Abrir los ajustes del reino',
  auditLog,
  expressions,
  sections: {
    overview: 'Resumen',
    roles: 'Roles',
    members: 'Miembros',
    moderation: 'Moderación',
    auditLog: 'Registro de auditoría',
    invites: 'Invitaciones',
    expressions: 'Expresiones',
    webhooks: 'Webhooks',
    bots: 'Bots',
    theaterYoutubeCookies: 'Cookies de YT del teatro',
    welcome: 'Tablero de bienvenida',
    template: 'Importar plantilla',
  },
};

export default es;
