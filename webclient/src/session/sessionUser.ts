import { decodeTokenPayload } from '../api/tokenPayload';
import type { AuthUser } from '../stores/authStore';

const text = (value: unknown): string | null => (typeof value === 'string' ? value : typeof value === 'number' ? String(value) : null);

/** The user a stored token describes, or null when its payload cannot be read. */
export function userFromToken(token: string): AuthUser | null {
  const payload = decodeTokenPayload(token);
  if (!payload) return null;
  if (payload.type === 'central') {
    return { id: text(payload.sub) ?? '', username: text(payload.username) ?? '', accountType: 'central' };
  }
  const user: AuthUser = {
    id: text(payload.id) ?? '',
    username: text(payload.username) ?? '',
    role: text(payload.role),
    isOwner: payload.is_owner === true || payload.is_owner === 1,
    accountType: payload.account_type === 'central' ? 'central' : 'local',
  };
  if (typeof payload.permissions === 'number') user.permissions = payload.permissions;
  return user;
}

export function isCentralTokenPayload(token: string): boolean {
  return decodeTokenPayload(token)?.type === 'central';
}

/** Profile fields, camel-case or snake-case, merged into the signed-in user. */
export function profileFields(profile: Record<string, unknown>): Partial<AuthUser> {
  const pick = (...names: string[]) => names.map((name) => profile[name]).find((value) => value !== undefined);
  const social = pick('socialProfileEnabled');
  return {
    avatar: (pick('avatar') as string | null | undefined) ?? null,
    banner: (pick('banner') as string | null | undefined) ?? null,
    bio: (pick('bio') as string | null | undefined) ?? null,
    status: typeof pick('status') === 'string' ? (pick('status') as string) : 'online',
    displayName: (pick('displayName', 'display_name') as string | null | undefined) ?? null,
    customStatusText: (pick('customStatusText', 'custom_status_text') as string | null | undefined) ?? null,
    socialProfileEnabled: social === undefined ? profile.social_profile_enabled === true || profile.social_profile_enabled === 1 : social === true,
    socialProfileConfig: pick('socialProfileConfig', 'social_profile_config') ?? null,
    activityType: pick('activityType', 'activity_type') ?? null,
    activityText: pick('activityText', 'activity_text') ?? null,
    activityStartedAt: pick('activityStartedAt', 'activity_started_at') ?? null,
  };
}

/** The realm-side fields a central user gains from a realm's sign-in answer. */
export function realmFields(user: Record<string, unknown>): Partial<AuthUser> {
  const fields: Partial<AuthUser> = {};
  if (user.id !== undefined) fields.serverUserId = user.id as string | number;
  if (typeof user.role === 'string') fields.role = user.role;
  if (typeof user.permissions === 'number' || typeof user.permissions === 'string') fields.permissions = user.permissions;
  if (user.isOwner !== undefined || user.is_owner !== undefined) fields.isOwner = user.isOwner === true || user.is_owner === true || user.is_owner === 1;
  if (typeof user.verified === 'boolean') fields.verified = user.verified;
  if (typeof user.onboardingCompleted === 'boolean') fields.onboardingCompleted = user.onboardingCompleted;
  if (user.viewAsRole !== undefined) fields.viewAsRole = user.viewAsRole;
  return fields;
}

/** A local realm account from the realm's sign-in answer. */
export function localUser(user: Record<string, unknown>): AuthUser {
  return {
    ...realmFields(user),
    ...profileFields(user),
    id: text(user.id) ?? '',
    username: text(user.username) ?? '',
    accountType: 'local',
  };
}
