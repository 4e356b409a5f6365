const en = {};

export type ThreadsTexts = typeof en;
export default en;
