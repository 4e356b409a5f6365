import { httpFailure } from '../../../api/httpClient';

export type UploadErrorText = { key: 'tooLarge' } | { key: 'failed' } | { key: 'service'; error: string };

/** A 413 says the file is too large; otherwise the service's own error, else a plain failure. */
export function uploadErrorText(thrown: unknown): UploadErrorText {
  const failure = httpFailure(thrown);
  if (failure?.status === 413) return { key: 'tooLarge' };
  if (failure?.error) return { key: 'service', error: failure.error };
  return { key: 'failed' };
}

/** Whole percent of an upload, never past 100 and never backwards through rounding. */
export function uploadPercent(loaded: number, total: number | undefined): number {
  if (!total || total <= 0) return 0;
  return Math.max(0, Math.min(100, Math.floor((loaded / total) * 100)));
}
