const en = {
  heading: 'Expressions',
  uploadHeading: 'Upload',
  name: 'Name',
  nameHint: 'Use per-file name fields below',
  nameFor: 'Name for {{file}}',
  type: 'Type',
  files: 'Files',
  upload: 'Upload',
  uploading: 'Uploading...',
  uploadingCount: 'Uploading ({{count}})...',
  nameRequired: 'Expression name is required for single-file upload',
  noFiles: 'Select one or more files to upload',
  uploadFailed: 'Upload failed',
  emoteHint:
    'Recommended emote size is 512x512. Uploads are normalized and variants (256/128/96/64/32/16) are generated automatically, including upscaling when smaller.',
  stickerHint: 'Stickers are normalized to 320x320 automatically on upload.',
  animatedHint: 'Animated GIF/APNG uploads are preserved without breaking animation.',
  labels: {
    emotes: 'Max Emotes',
    'anim-emotes': 'Max Animated Emotes',
    stickers: 'Max Stickers',
    'anim-stickers': 'Max Animated Stickers',
  },
  empty: 'No {{type}} yet.',
  delete: 'Delete',
  deleteNamed: 'Delete {{name}}',
  confirmTitle: 'Delete expression',
  confirmDelete: 'Delete this expression?',
  cancel: 'Cancel',
  loadFailed: 'Failed to load expressions',
  deleteFailed: 'Failed to delete expression',
  loading: 'Loading…',
};

export type ExpressionsTexts = typeof en;
export default en;
