import type { ThreadsTexts } from './en';

const es: ThreadsTexts = {};

export default es;
