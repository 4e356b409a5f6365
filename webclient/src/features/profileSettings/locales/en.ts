const en = {
  title: 'User Settings',
};

export default en;
export type ProfileSettingsTexts = typeof en;
