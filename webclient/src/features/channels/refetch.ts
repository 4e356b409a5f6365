import { loadRealmLists } from '../../session/realmContent';

/**
 * Fetches the realm's channel and category lists again. A failed refetch leaves the lists as
 * they were: the change itself went through and the realm's next list broadcast corrects them.
 */
export async function refetchLists(serverUrl: string): Promise<void> {
  try {
    await loadRealmLists(serverUrl, true);
  } catch (error) {
    console.debug('[channels] list refetch failed', error);
  }
}
