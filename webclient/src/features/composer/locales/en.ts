const en = {};

export type ComposerTexts = typeof en;
export default en;
