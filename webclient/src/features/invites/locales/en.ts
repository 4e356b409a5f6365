const en = {
  routeLabel: 'the invite page',
};

export default en;
export type InvitesTexts = typeof en;
