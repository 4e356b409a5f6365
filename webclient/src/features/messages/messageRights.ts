import { useAuthStore } from '../../stores/authStore';
import { useChannelStore } from '../../stores/channelStore';
import { hasChannelPermission, PERMISSIONS } from '../permissions';
import { realmUserId } from './currentUser';

/** What the signed-in user may do with the messages of one list. */
export interface MessageRights {
  me: string | null;
  reply: boolean;
  react: boolean;
  manage: boolean;
  pin: boolean;
  thread: boolean;
}

export function useMessageRights(channelId: string, inThread: boolean): MessageRights {
  const user = useAuthStore((state) => state.user);
  const effective = useChannelStore((state) => state.channels.find((c) => c.id === channelId)?.effective_permissions);
  const channel = { effective_permissions: effective };
  const can = (bit: bigint) => hasChannelPermission(user, channel, bit);
  return {
    me: realmUserId(user),
    reply: can(inThread ? PERMISSIONS.SEND_MESSAGES_IN_THREADS : PERMISSIONS.SEND_MESSAGES),
    react: can(PERMISSIONS.ADD_REACTIONS),
    manage: can(PERMISSIONS.MANAGE_MESSAGES),
    pin: can(PERMISSIONS.PIN_MESSAGES) || can(PERMISSIONS.MANAGE_MESSAGES),
    // Threads do not nest.
    thread: !inThread && can(PERMISSIONS.CREATE_PUBLIC_THREADS),
  };
}
