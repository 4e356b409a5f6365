import type { Texts } from './en';

const es: Texts = {};

export default es;
