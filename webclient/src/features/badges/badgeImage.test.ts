import { describe, expect, it } from 'vitest';
import { badgeImageFor } from './badgeImage';

describe('badgeImageFor', () => {
  it.each([
    [{ id: 'beta-tester' }, 'WrenholdBeta'],
    [{ label: 'Wrenhold STAFF' }, 'WrenholdStaff'],
    [{ icon: 'sponsor' }, 'WrenholdSupporter'],
    [{ label: 'Supporter' }, 'WrenholdSupporter'],
    [{ id: 'year-3' }, 'WrenholdYear3'],
    [{ label: 'Year_2' }, 'WrenholdYear2'],
    [{ label: '4 years' }, 'WrenholdYear4'],
    [{ label: '5-year member' }, 'WrenholdYear5'],
    [{ id: 'year 12' }, 'WrenholdYear6'],
    [{ id: 'year 0' }, null],
    [{ id: 'moderator' }, null],
    [{}, null],
  ])('%j gives %s', (badge, base) => {
    expect(badgeImageFor(badge)).toEqual(base ? { file: `${base}.png`, backgroundFile: `${base}BG.png` } : null);
  });
});
