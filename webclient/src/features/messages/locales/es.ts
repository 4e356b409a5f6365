import type { MessagesTexts } from './en';

const es: MessagesTexts = {};

export default es;
