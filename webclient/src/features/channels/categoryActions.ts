// Category operations; like the channel ones they end with a fresh copy of the lists.
import * as channelsApi from '../../api/endpoints/channels';
import { attempt, succeeded, type ActionResult } from './actionResult';
import { refetchLists } from './refetch';


export async function createCategory(serverUrl: string, name: string): Promise<ActionResult> {
  const result = await attempt(() => channelsApi.createCategory({ name: name.trim() }));
  if (!result.ok) return result;
  await refetchLists(serverUrl);
  return succeeded(undefined);
}

export async function updateCategory(serverUrl: string, categoryId: string, name: string): Promise<ActionResult> {
  const result = await attempt(() => channelsApi.updateCategory(categoryId, { name: name.trim() }));
  if (!result.ok) return result;
  await refetchLists(serverUrl);
  return succeeded(undefined);
}

/** The category's channels stay; the refetch brings them back without it (channels and categories come together). */
export async function deleteCategory(serverUrl: string, categoryId: string): Promise<ActionResult> {
  const result = await attempt(() => channelsApi.deleteCategory(categoryId));
  if (!result.ok) return result;
  await refetchLists(serverUrl);
  return succeeded(undefined);
}

/** Positions by index, one request after the other, then one refetch (see reorderChannels). */
export async function reorderCategories(serverUrl: string, ids: readonly string[]): Promise<ActionResult> {
  let outcome: ActionResult = succeeded(undefined);
  for (const [index, id] of ids.entries()) {
    const result = await attempt(() => channelsApi.updateCategory(id, { position: index }));
    if (!result.ok) {
      outcome = result;
      break;
    }
  }
  await refetchLists(serverUrl);
  return outcome;
}
