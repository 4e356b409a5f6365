/** The realm settings as the Overview form edits them. Numbers are kept as typed until saved. */
export interface RealmSettingsForm {
  name: string;
  description: string;
  registrationOpen: boolean;
  mentionAlias: string;
  mediaMaxMb: string;
  theaterUploadMaxMb: string;
  maxPins: string;
  avatarMaxMb: string;
  maxEmotes: string;
  maxAnimatedEmotes: string;
  maxStickers: string;
  maxAnimatedStickers: string;
  theaterUploadHardMaxMb: number;
  mediaRemoveLimits: boolean;
  serverIcon: string | null;
  serverBanner: string | null;
}

export type NumberFieldKey = 'mediaMaxMb' | 'theaterUploadMaxMb' | 'maxPins' | 'avatarMaxMb' | 'maxEmotes' | 'maxAnimatedEmotes' | 'maxStickers' | 'maxAnimatedStickers';

export const THEATER_HARD_MAX_MB = 10240;
const MEDIA_MAX_MB = 980;

export const NUMBER_DEFAULTS: Record<NumberFieldKey, number> = {
  mediaMaxMb: 50,
  theaterUploadMaxMb: 2048,
  maxPins: 300,
  avatarMaxMb: 10,
  maxEmotes: 100,
  maxAnimatedEmotes: 50,
  maxStickers: 100,
  maxAnimatedStickers: 50,
};

/** Input bounds of each number field; `max` null means none. */
export function numberBounds(key: NumberFieldKey, form: Pick<RealmSettingsForm, 'mediaRemoveLimits' | 'theaterUploadHardMaxMb'>): { min: number; max: number | null } {
  switch (key) {
    case 'mediaMaxMb':
      return { min: 1, max: form.mediaRemoveLimits ? null : MEDIA_MAX_MB };
    case 'theaterUploadMaxMb':
      return { min: 1, max: form.theaterUploadHardMaxMb };
    case 'maxPins':
      return { min: 50, max: 1000 };
    case 'avatarMaxMb':
      return { min: 1, max: 50 };
    default:
      return { min: 1, max: 500 };
  }
}

/** An empty, unreadable or zero entry means "use the default". */
export function numberOrDefault(text: string, fallback: number): number {
  const value = Number.parseInt(text.trim(), 10);
  return Number.isFinite(value) && value !== 0 ? value : fallback;
}

const text = (value: unknown, fallback: string) => (typeof value === 'string' ? value : fallback);
const numberText = (value: unknown, fallback: number) => String(typeof value === 'number' && Number.isFinite(value) && value !== 0 ? value : fallback);
const image = (value: unknown) => (typeof value === 'string' && value !== '' ? value : null);

/** Fills the form from what the realm sent, with the defaults for whatever it left out. */
export function formFromSettings(raw: Record<string, unknown>): RealmSettingsForm {
  const hardMax = typeof raw.theaterUploadHardMaxMb === 'number' && raw.theaterUploadHardMaxMb > 0 ? raw.theaterUploadHardMaxMb : THEATER_HARD_MAX_MB;
  const numbers = Object.fromEntries(
    (Object.keys(NUMBER_DEFAULTS) as NumberFieldKey[]).map((key) => [key, numberText(raw[key], NUMBER_DEFAULTS[key])]),
  ) as Record<NumberFieldKey, string>;
  return {
    name: text(raw.name, ''),
    description: text(raw.description, ''),
    registrationOpen: raw.registrationOpen !== false,
    mentionAlias: text(raw.mentionAlias, '@everyone'),
    ...numbers,
    theaterUploadHardMaxMb: hardMax,
    mediaRemoveLimits: raw.mediaRemoveLimits === true,
    serverIcon: image(raw.serverIcon),
    serverBanner: image(raw.serverBanner),
  };
}

/** The whole settings object sent back on save; read-only fields stay out of it. */
export function settingsFromForm(form: RealmSettingsForm): Record<string, unknown> {
  const numbers = Object.fromEntries(
    (Object.keys(NUMBER_DEFAULTS) as NumberFieldKey[]).map((key) => [key, numberOrDefault(form[key], NUMBER_DEFAULTS[key])]),
  );
  return {
    name: form.name,
    description: form.description,
    registrationOpen: form.registrationOpen,
    mentionAlias: form.mentionAlias,
    ...numbers,
    serverIcon: form.serverIcon,
    serverBanner: form.serverBanner,
  };
}
