// Re-renders a message when a manifest or the emoji table it waits for arrives, and asks
// for what its text needs.
import { useEffect, useSyncExternalStore } from 'react';
import type { AnyEmoteCode } from './emoteCodes';
import { loadEmojiTable, subscribeEmojiTable, emojiTableLoaded } from './emojiShortcodes';
import { manifestKeysFor } from './emoteResolution';
import { loadPersonalManifest, loadRealmManifest, manifestsVersion, subscribeManifests } from './manifestCache';
import { trustOrigin } from './fetchPolicy';
import { httpOrigin } from './normaliseEmoteCodes';

const subscribeAll = (listener: () => void) => {
  const stopManifests = subscribeManifests(listener);
  const stopEmoji = subscribeEmojiTable(listener);
  return () => {
    stopManifests();
    stopEmoji();
  };
};

/**
 * One message may make the page ask this many other realms, and this many accounts, for their
 * expressions; codes past that stay text. Without a cap one message could send the page to
 * hundreds of addresses.
 */
export const MAX_MANIFEST_ORIGINS_PER_MESSAGE = 4;
export const MAX_PERSONAL_IDS_PER_MESSAGE = 4;

/** The manifests one message asks for: the shown realm's, then the first few others and accounts. */
export function manifestsToLoad(codes: readonly AnyEmoteCode[], realmAddress: string | null): string[] {
  const own = realmAddress ? httpOrigin(realmAddress) : null;
  const origins = new Set<string>();
  const personal = new Set<string>();
  const wanted: string[] = [];
  for (const code of codes) {
    if (code.kind !== 'code') continue;
    for (const entry of manifestKeysFor(code, realmAddress)) {
      if (entry.personalId) {
        if (personal.has(entry.personalId) || personal.size >= MAX_PERSONAL_IDS_PER_MESSAGE) continue;
        personal.add(entry.personalId);
        wanted.push(`p ${entry.personalId}`);
      } else if (entry.origin) {
        if (origins.has(entry.origin)) continue;
        if (entry.origin !== own && [...origins].filter((origin) => origin !== own).length >= MAX_MANIFEST_ORIGINS_PER_MESSAGE) continue;
        origins.add(entry.origin);
        wanted.push(`r ${entry.origin}`);
      }
    }
  }
  return wanted;
}

export function useMarkupCaches(codes: readonly AnyEmoteCode[], realmAddress: string | null, mayHoldShortcode: boolean): void {
  useSyncExternalStore(subscribeAll, () => `${manifestsVersion()} ${emojiTableLoaded()}`);
  const signature = manifestsToLoad(codes, realmAddress).join('\n');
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
