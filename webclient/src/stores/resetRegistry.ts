// Every global store registers how to return to its initial state, so tests (and a
// sign-out) can start from a clean slate without knowing each store.
const resetters = new Set<() => void>();

export function registerStoreReset(reset: () => void): void {
  resetters.add(reset);
}

export function resetAllStores(): void {
  resetters.forEach((reset) => reset());
}
