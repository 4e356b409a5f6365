const en = {};

export type Texts = typeof en;
export default en;
