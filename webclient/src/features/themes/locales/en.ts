const en = {
  label: 'Theme',
  names: {
    'retro-discord': 'Retro',
    'dark-wren': 'Dark Wren',
    'angel-wren': 'Angel Wren',
    'midnight-wren': 'Midnight Wren',
  },
  remove: 'Remove {{theme}}',
  import: 'Import theme',
  downloadTemplate: '↓ Download Theme Template',
};

export default en;
export type ThemesTexts = typeof en;
