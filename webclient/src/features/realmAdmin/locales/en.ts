import auditLog from '../auditLog/locales/en';
import expressions from '../expressions/locales/en';

const en = {
  title: 'Realm Settings',
  sectionsLabel: 'Settings sections',
  openSettings: 'Open Realm Settings',
  auditLog,
  expressions,
  sections: {
    overview: 'Overview',
    roles: 'Roles',
    members: 'Members',
    moderation: 'Moderation',
    auditLog: 'Audit Log',
    invites: 'Invites',
    expressions: 'Expressions',
    webhooks: 'Webhooks',
    bots: 'Bots',
    theaterYoutubeCookies: 'Theater YT Cookies',
    welcome: 'Welcome Board',
    template: 'Template Import',
  },
};

export type RealmAdminTexts = typeof en;
export default en;
