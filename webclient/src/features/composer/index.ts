import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';

export { Composer, type ComposerProps } from './Composer';
export { composerKey, useReplyTarget } from './replyTarget';
// The session hands realm events about bots here (command list changes, replies for this user alone).
export { handleBotRealmEvent, loadBotCommands, useBotCommandStore } from './botCommandStore';

export const composerArea = defineFeatureArea({ id: 'composer', texts: { en, es } });
