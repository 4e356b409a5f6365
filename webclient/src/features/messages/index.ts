import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';

export { MessagePane } from './MessagePane';
export { MessageList, type MessageListProps } from './MessageList';

export const messagesArea = defineFeatureArea({ id: 'messages', texts: { en, es } });
