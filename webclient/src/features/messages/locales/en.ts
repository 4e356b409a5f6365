const en = {};

export type MessagesTexts = typeof en;
export default en;
