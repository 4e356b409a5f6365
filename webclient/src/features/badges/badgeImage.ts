import { publicAssetUrl } from '../../storage/assetUrl';

export interface BadgeLike {
  id?: unknown;
  label?: unknown;
  icon?: unknown;
}

export interface BadgeImage {
  file: string;
  backgroundFile: string;
}

const MAX_YEAR_BADGE = 6;
const YEAR_AFTER_WORD = /year[\s_-]*(\d+)/;
const YEAR_BEFORE_WORD = /(\d+)[\s_-]*year/;

function yearCount(text: string): number | null {
  const match = YEAR_AFTER_WORD.exec(text) ?? YEAR_BEFORE_WORD.exec(text);
  return match ? Number.parseInt(match[1], 10) : null;
}

function baseName(text: string): string | null {
  if (text.includes('beta')) return 'WrenholdBeta';
  if (text.includes('staff')) return 'WrenholdStaff';
  if (text.includes('supporter') || text.includes('sponsor')) return 'WrenholdSupporter';
  const years = yearCount(text);
  if (years == null || years <= 0) return null;
  return `WrenholdYear${Math.min(years, MAX_YEAR_BADGE)}`;
}

/** The image files of a profile badge, matched on its id, label and icon text. */
export function badgeImageFor(badge: BadgeLike): BadgeImage | null {
  const text = [badge.id, badge.label, badge.icon]
    .filter((part) => typeof part === 'string' || typeof part === 'number')
    .join(' ')
    .toLowerCase();
  const base = baseName(text);
  return base ? { file: `${base}.png`, backgroundFile: `${base}BG.png` } : null;
}

export const badgeUrl = (file: string): string => publicAssetUrl(`badges/${file}`);
