// Channel operations of a realm's owners and managers. Each one asks the realm, then fetches
// the lists again, so the sidebar shows what the realm stored rather than what was asked for.
import * as channelsApi from '../../api/endpoints/channels';
import { toChannel, useChannelStore, type Channel } from '../../stores/channelStore';
import { attempt, succeeded, type ActionResult } from './actionResult';
import { setActiveChannel } from './activeChannel';
import { refetchLists } from './refetch';

export interface ChannelFields {
  name: string;
  description: string;
  type: string;
  categoryId: string | null;
  allowDisplayName: boolean;
}


/** The realm stores ids as integers; a text id that is one goes as a number. */
export const wireId = (id: string | null): string | number | null => (id !== null && /^\d+$/.test(id) ? Number(id) : id);

const channelBody = (fields: ChannelFields) => ({
  name: fields.name.trim(),
  description: fields.description,
  type: fields.type,
  categoryId: wireId(fields.categoryId),
  allowDisplayName: fields.allowDisplayName,
});

export async function createChannel(serverUrl: string, fields: ChannelFields): Promise<ActionResult<Channel>> {
  const result = await attempt(() => channelsApi.createChannel(channelBody(fields)));
  if (!result.ok) return result;
  await refetchLists(serverUrl);
  return succeeded(toChannel(result.value));
}

export async function updateChannel(serverUrl: string, channelId: string, fields: ChannelFields): Promise<ActionResult> {
  const result = await attempt(() => channelsApi.updateChannel(channelId, channelBody(fields)));
  if (!result.ok) return result;
  await refetchLists(serverUrl);
  return succeeded(undefined);
}

export async function duplicateChannel(serverUrl: string, channelId: string): Promise<ActionResult> {
  const result = await attempt(() => channelsApi.duplicateChannel(channelId));
  if (!result.ok) return result;
  await refetchLists(serverUrl);
  return succeeded(undefined);
}

/** Deletes a channel; when it was the one shown, the first channel left takes its place. */
export async function deleteChannel(serverUrl: string, channelId: string): Promise<ActionResult> {
  const wasActive = useChannelStore.getState().activeChannelId === channelId;
  const result = await attempt(() => channelsApi.deleteChannel(channelId));
  if (!result.ok) return result;
  await refetchLists(serverUrl);
  if (wasActive) {
    const next = useChannelStore.getState().channels.find((channel) => channel.id !== channelId) ?? null;
    if (next) setActiveChannel(serverUrl, next.id);
    else useChannelStore.getState().setActiveChannelId(null);
  }
  return succeeded(undefined);
}

/**
 * Gives each channel its index in `ids` as its position, one request after the other so the
 * realm applies them in list order, then fetches the list once. A failure stops the run; the
 * list is fetched all the same, so the sidebar shows how far the realm got.
 */
export async function reorderChannels(serverUrl: string, ids: readonly string[]): Promise<ActionResult> {
  let outcome: ActionResult = succeeded(undefined);
  for (const [index, id] of ids.entries()) {
    const result = await attempt(() => channelsApi.updateChannel(id, { position: index }));
    if (!result.ok) {
      outcome = result;
      break;
    }
  }
  await refetchLists(serverUrl);
  return outcome;
}

/** Puts a channel into a category, or out of every category with null. */
export async function moveChannelCategory(serverUrl: string, channelId: string, categoryId: string | null): Promise<ActionResult> {
  const result = await attempt(() => channelsApi.updateChannel(channelId, { categoryId: wireId(categoryId) }));
  if (!result.ok) return result;
  await refetchLists(serverUrl);
  return succeeded(undefined);
}
