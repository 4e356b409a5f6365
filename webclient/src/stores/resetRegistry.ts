// Every global store registers how to return to its initial state, so tests (and a
// sign-out) can start from a clean slate without knowing each store.
const resetters = new Set<() => void>();

export function registerStoreReset(reset: () => void): void {
  resetters.add(reset);
}

export function resetAllStores(): void {
  resetters.forEach((reset) => reset());
}

// Stores that hold one account's data (conversations, calls, drafts, ...) also register here:
// a sign-out empties them all, so the next account starts from nothing of the previous one.
const sessionResetters = new Set<() => void>();

export function registerSessionReset(reset: () => void): void {
  sessionResetters.add(reset);
}

export function resetSessionStores(): void {
  sessionResetters.forEach((reset) => {
    try {
      reset();
    } catch {
      // One store failing to reset must not keep the others from it.
    }
  });
}
