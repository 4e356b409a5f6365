/** One file of an upload and the name it goes up with (empty: the realm names it). */
export interface PlannedUpload {
  file: File;
  name: string;
}

export type UploadPlan = { ok: true; uploads: PlannedUpload[] } | { ok: false; problem: 'noFiles' | 'nameRequired' };

export const NAME_MAX_LENGTH = 64;

/** A file's own name without its last extension, as the starting name of its field. */
export const nameFromFile = (fileName: string): string => fileName.replace(/\.[^.]*$/, '').slice(0, NAME_MAX_LENGTH);

/**
 * One file goes up with the form's name, which it needs; several go up with their own
 * names, one field each.
 */
export function planUploads(files: readonly File[], singleName: string, perFileNames: readonly string[]): UploadPlan {
  if (files.length === 0) return { ok: false, problem: 'noFiles' };
  if (files.length === 1) {
    const name = singleName.trim();
    return name === '' ? { ok: false, problem: 'nameRequired' } : { ok: true, uploads: [{ file: files[0], name }] };
  }
  return { ok: true, uploads: files.map((file, index) => ({ file, name: (perFileNames[index] ?? nameFromFile(file.name)).trim() })) };
}

/**
 * Sends the files one request at a time, in order, and goes on past a failure; what failed is
 * told as "file name: reason".
 */
export async function uploadInTurn(uploads: readonly PlannedUpload[], send: (upload: PlannedUpload) => Promise<void>, reasonOf: (thrown: unknown) => string): Promise<string[]> {
  const failures: string[] = [];
  for (const upload of uploads) {
    try {
      await send(upload);
    } catch (thrown) {
      failures.push(`${upload.file.name}: ${reasonOf(thrown)}`);
    }
  }
  return failures;
}

/** The first four failures on one line. */
export const failureSummary = (failures: readonly string[]): string => failures.slice(0, 4).join(' | ');
