import { describe, expect, it, vi } from 'vitest';
import { failureSummary, nameFromFile, planUploads, uploadInTurn } from './uploadPlan';

const file = (name: string) => new File(['x'], name, { type: 'image/png' });

describe('expression uploads', () => {
  it.each([
    ['no file', [], 'wave', 'noFiles'],
    ['one file without a name', ['wave.png'], '  ', 'nameRequired'],
  ])('refuses %s', (_name, names, singleName, problem) => {
    expect(planUploads(names.map(file), singleName, [])).toEqual({ ok: false, problem });
  });

  it.each([
    ['one file takes the trimmed form name', ['wave.png'], ' hello ', [], ['hello']],
    ['several files take their own fields, not the form name', ['a.png', 'b.gif'], 'ignored', ['first', ' second '], ['first', 'second']],
    ['a field never filled in falls back to the file name', ['a.png', 'party.time.gif'], '', ['first'], ['first', 'party.time']],
  ])('%s', (_name, names, singleName, perFile, expected) => {
    const plan = planUploads(names.map(file), singleName, perFile);
    expect(plan.ok && plan.uploads.map((upload) => upload.name)).toEqual(expected);
  });

  it('names a file field after the file without its extension', () => {
    expect(nameFromFile('cat_wave.png')).toBe('cat_wave');
    expect(nameFromFile('README')).toBe('README');
  });

  it('sends three files one after another and collects the one that fails', async () => {
    let running = 0;
    const sent: string[] = [];
    const send = vi.fn(async ({ file: { name } }: { file: File }) => {
      running += 1;
      expect(running).toBe(1);
      await new Promise((resolve) => setTimeout(resolve, 1));
      running -= 1;
      if (name === 'b.png') throw new Error('Name taken');
      sent.push(name);
    });
    const plan = planUploads([file('a.png'), file('b.png'), file('c.png')], '', []);
    if (!plan.ok) throw new Error('plan refused');
    const failures = await uploadInTurn(plan.uploads, send, (thrown) => (thrown as Error).message);
    expect(sent).toEqual(['a.png', 'c.png']);
    expect(failures).toEqual(['b.png: Name taken']);
  });

  it('shows the first four failures joined by bars', () => {
    expect(failureSummary(['a: x', 'b: x', 'c: x', 'd: x', 'e: x'])).toBe('a: x | b: x | c: x | d: x');
  });
});
