import type { SplashTexts } from './en';

const es: SplashTexts = { label: 'Wrenhold se está iniciando' };

export default es;
