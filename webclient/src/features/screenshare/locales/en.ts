const en = {
  wizard: {
    title: 'Screen share setup',
    body: 'The guided screen-share setup opens here.',
  },
};

export default en;
export type ScreenshareTexts = typeof en;
