const en = {
  viewAs: {
    title: 'View Server As Role',
    intro: 'See the server as members with only this role do. Nothing changes for anyone else while you preview.',
    rolesLabel: 'Roles',
    defaultRole: 'everyone',
    channelsHeading: 'Channels this role can see',
    channelCount_one: '{{count}} channel',
    channelCount_other: '{{count}} channels',
    everything: 'Administrator: sees every channel.',
    nothing: 'This role cannot see any channel.',
    noRoles: 'This server has no roles to preview yet.',
    start: 'Start preview',
    starting: 'Starting preview…',
    cancel: 'Cancel',
    failed: 'The preview could not start. Try again in a moment.',
  },
};

export type RolesTexts = typeof en;
export default en;
