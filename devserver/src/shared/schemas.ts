import { z } from 'zod';

export const usernameSchema = z
  .string()
  .min(3, 'Username must be 3-32 characters')
  .max(32, 'Username must be 3-32 characters')
  .regex(/^[A-Za-z0-9_]+$/, 'Username can only contain letters, numbers, and underscores');

export const passwordSchema = z.string().min(6, 'Password must be at least 6 characters').max(256);

/** The presence a member chooses; "invisible" shows them as offline. */
export const presenceStatusSchema = z.enum(['online', 'away', 'sleeping', 'invisible']);

export const inviteCodeSchema = z.string().regex(/^[A-Za-z0-9_-]{4,128}$/, 'invalid invite code');
