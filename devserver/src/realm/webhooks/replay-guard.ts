/**
 * Signatures of secured webhook calls already taken, each kept for as long as its timestamp is
 * accepted: a call captured on the way can then not be sent again within that window.
 */
export class SeenSignatures {
  private readonly seen = new Map<string, number>();

  /** Records the signature; false when it was taken before and is still within its window. */
  firstUse(key: string, acceptedUntil: number, now: number): boolean {
    for (const [seenKey, until] of this.seen) if (until < now) this.seen.delete(seenKey);
    if (this.seen.has(key)) return false;
    this.seen.set(key, acceptedUntil);
    return true;
  }
}
