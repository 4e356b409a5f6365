// Versions compare numerically part by part; anything from the first "-" on (a
// pre-release tag) is ignored and missing parts count as 0, so "1.8" equals "1.8.0".

function numericParts(version: string): number[] {
  const core = version.trim().split('-')[0];
  return core.split('.').map((part) => {
    const value = Number.parseInt(part, 10);
    return Number.isFinite(value) ? value : 0;
  });
}

export function compareVersions(a: string, b: string): number {
  const left = numericParts(a);
  const right = numericParts(b);
  const length = Math.max(left.length, right.length);
  for (let i = 0; i < length; i += 1) {
    const difference = (left[i] ?? 0) - (right[i] ?? 0);
    if (difference !== 0) return difference > 0 ? 1 : -1;
  }
  return 0;
}

export const isNewerVersion = (candidate: string, current: string): boolean => compareVersions(candidate, current) > 0;
