// Re-renders a message when a manifest or the emoji table it waits for arrives, and asks
// for what its text needs.
import { useEffect, useSyncExternalStore } from 'react';
import type { AnyEmoteCode } from './emoteCodes';
import { loadEmojiTable, subscribeEmojiTable, emojiTableLoaded } from './emojiShortcodes';
import { manifestKeysFor } from './emoteResolution';
import { loadPersonalManifest, loadRealmManifest, manifestsVersion, subscribeManifests } from './manifestCache';
import { trustOrigin } from './fetchPolicy';

const subscribeAll = (listener: () => void) => {
  const stopManifests = subscribeManifests(listener);
  const stopEmoji = subscribeEmojiTable(listener);
  return () => {
    stopManifests();
    stopEmoji();
  };
};

export function useMarkupCaches(codes: readonly AnyEmoteCode[], realmAddress: string | null, mayHoldShortcode: boolean): void {
  useSyncExternalStore(subscribeAll, () => `${manifestsVersion()} ${emojiTableLoaded()}`);
  const wanted = codes
    .flatMap((code) => (code.kind === 'code' ? manifestKeysFor(code, realmAddress) : []))
    .map((entry) => (entry.personalId ? `p ${entry.personalId}` : `r ${entry.origin}`));
  const signature = [...new Set(wanted)].join('\n');
  useEffect(() => {
    trustOrigin(realmAddress);
    for (const entry of signature ? signature.split('\n') : []) {
      if (entry.startsWith('p ')) void loadPersonalManifest(entry.slice(2));
      else void loadRealmManifest(entry.slice(2));
    }
  }, [signature, realmAddress]);
  useEffect(() => {
    if (mayHoldShortcode) void loadEmojiTable();
  }, [mayHoldShortcode]);
}
