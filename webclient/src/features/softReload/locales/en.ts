const en = { overlay: 'Refreshing Wrenhold...' };

export default en;
export type SoftReloadTexts = typeof en;
