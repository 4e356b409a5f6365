import { REALM_EVENTS } from './events';
import { handleBackgroundMessage, handleMessageDeleted, handleMessageEdited, handleNewMessage, handleReactionUpdate, handleScheduledMessage, type MessageHandlerContext } from './messageHandlers';
import { handleCategoryList, handleChannelList, handleForumCreated, handleForumDeleted, handleKicked, handlePresence, handleServerInfo, handleTyping } from './realmStateHandlers';
import type { RealtimeSocket } from './socketClient';
import { THREAD_HANDLERS } from './threadHandlers';
import {
  handleTheaterHost,
  handleTheaterKicked,
  handleTheaterQueue,
  handleTheaterReaction,
  handleTheaterRoomUsers,
  handleTheaterSync,
  handleTheaterUserJoined,
  handleTheaterUserLeft,
  handleTheaterUsers,
  handleTheaterUserState,
} from './theaterHandlers';
import {
  handleLiveSync,
  handleRoomCount,
  handleRoomSync,
  handleVoiceForceDisconnect,
  handleVoiceJoinFailed,
  handleVoiceSync,
  handleVoiceUserJoined,
  handleVoiceUserLeft,
  handleVoiceUsers,
  handleVoiceUserState,
} from './voiceHandlers';

type Handler = (ctx: MessageHandlerContext, payload: unknown) => void;

const E = REALM_EVENTS;

/** Events that feed the stores of the realm on screen; a background realm's copy is dropped. */
const SHOWN_REALM_HANDLERS: Record<string, Handler> = {
  [E.messageScheduled]: handleScheduledMessage,
  [E.messageEdited]: handleMessageEdited,
  [E.messageDeleted]: handleMessageDeleted,
  [E.messageReactionUpdate]: handleReactionUpdate,
  [E.presenceUpdate]: handlePresence,
  [E.typingUpdate]: handleTyping,
  [E.channelList]: handleChannelList,
  [E.categoryList]: handleCategoryList,
  [E.forumCreated]: handleForumCreated,
  [E.forumDeleted]: handleForumDeleted,
  ...THREAD_HANDLERS,
  [E.voiceRoomCount]: handleRoomCount,
  [E.voiceRoomSync]: handleRoomSync,
  [E.voiceLiveSync]: handleLiveSync,
  [E.theaterRoomUsers]: handleTheaterRoomUsers,
  [E.permissionsChanged]: (ctx) => ctx.host.onPermissionsChanged(ctx.serverUrl),
};

/** Events of any joined realm; each handler checks that the session or realm is its own. */
const ANY_REALM_HANDLERS: Record<string, Handler> = {
  [E.serverInfo]: handleServerInfo,
  [E.serverKicked]: handleKicked,
  [E.voiceUsers]: (ctx, payload) => handleVoiceUsers(ctx, payload, false),
  [E.voiceJoinOk]: (ctx, payload) => handleVoiceUsers(ctx, payload, true),
  [E.voiceJoinFailed]: handleVoiceJoinFailed,
  [E.voiceForceDisconnect]: handleVoiceForceDisconnect,
  [E.voiceUserJoined]: handleVoiceUserJoined,
  [E.voiceUserLeft]: handleVoiceUserLeft,
  [E.voiceUserState]: handleVoiceUserState,
  [E.voiceSync]: handleVoiceSync,
  [E.voiceSignal]: () => undefined,
  [E.theaterUsers]: (ctx, payload) => handleTheaterUsers(ctx, payload, E.theaterUsers),
  [E.theaterUserJoined]: handleTheaterUserJoined,
  [E.theaterUserLeft]: handleTheaterUserLeft,
  [E.theaterUserState]: handleTheaterUserState,
  [E.theaterSync]: handleTheaterSync,
  [E.theaterQueueUpdated]: handleTheaterQueue,
  [E.theaterHostChanged]: handleTheaterHost,
  [E.theaterReaction]: handleTheaterReaction,
  [E.theaterKicked]: handleTheaterKicked,
  [E.interactionFailed]: (ctx, payload) => ctx.log('interaction failed', payload),
  [E.botsCommandsUpdated]: (ctx, payload) => ctx.host.onRealmEvent(ctx.serverUrl, E.botsCommandsUpdated, payload),
  [E.botDm]: (ctx, payload) => ctx.host.onRealmEvent(ctx.serverUrl, E.botDm, payload),
  [E.botEphemeral]: (ctx, payload) => ctx.host.onRealmEvent(ctx.serverUrl, E.botEphemeral, payload),
  [E.personalRolesUpdate]: (ctx, payload) => ctx.host.onRealmEvent(ctx.serverUrl, E.personalRolesUpdate, payload),
  [E.importStatus]: (ctx, payload) => ctx.host.onRealmEvent(ctx.serverUrl, E.importStatus, payload),
  error: (ctx, payload) => ctx.log('realm reported an error', payload),
};

/** Runs a handler so that nothing a realm sends can throw into the socket library. */
function guarded(ctx: MessageHandlerContext, event: string, handler: Handler): (payload: unknown) => void {
  return (payload) => {
    try {
      handler(ctx, payload);
    } catch (error) {
      ctx.log(`${event} handler failed`, error);
    }
  };
}

export function attachRealmHandlers(socket: RealtimeSocket, ctx: MessageHandlerContext): void {
  const shown = () => ctx.host.activeRealmUrl() === ctx.serverUrl;
  socket.on(
    E.messageNew,
    guarded(ctx, E.messageNew, (c, payload) => (shown() ? handleNewMessage(c, payload) : handleBackgroundMessage(c, payload))),
  );
  for (const [event, handler] of Object.entries(SHOWN_REALM_HANDLERS)) {
    socket.on(event, guarded(ctx, event, (c, payload) => (shown() ? handler(c, payload) : undefined)));
  }
  for (const [event, handler] of Object.entries(ANY_REALM_HANDLERS)) socket.on(event, guarded(ctx, event, handler));
}
