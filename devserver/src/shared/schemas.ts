import { z } from 'zod';

export const usernameSchema = z
  .string()
  .min(3, 'Username must be 3-32 characters')
  .max(32, 'Username must be 3-32 characters')
  .regex(/^[A-Za-z0-9_]+$/, 'Username can only contain letters, numbers, and underscores');

export const passwordSchema = z.string().min(6, 'Password must be at least 6 characters').max(256);

export const inviteCodeSchema = z.string().regex(/^[A-Za-z0-9_-]{4,128}$/, 'invalid invite code');
