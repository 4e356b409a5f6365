import type { ComposerTexts } from './en';

const es: ComposerTexts = {};

export default es;
