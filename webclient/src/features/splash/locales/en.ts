const en = { label: 'Wrenhold is starting' };

export default en;
export type SplashTexts = typeof en;
