import type { SoftReloadTexts } from './en';

const es: SoftReloadTexts = { overlay: 'Actualizando Wrenhold...' };

export default es;
