import { z } from 'zod';
import { badRequest, forbidden } from '../shared/http-error.js';
import type { RealmContext } from './context.js';
import { fromNumber, Overwrite } from './permissions.js';
import { findRole } from './store/roles.js';
import { findUserById } from './store/users.js';

const bitSet = z.union([z.number().int().min(0).max(2 ** 49 - 1), z.string().regex(/^\d{1,16}$/)]);

export const overwriteListSchema = z.object({
  overwrites: z
    .array(
      z.object({
        target_type: z.enum(['role', 'user']),
        target_id: z.coerce.number().int().positive(),
        allow: bitSet.default(0),
        deny: bitSet.default(0),
      }),
    )
    .max(500),
});

/** Checks that each target exists and that no target appears twice. */
export function toOverwrites(ctx: RealmContext, input: z.infer<typeof overwriteListSchema>): Overwrite[] {
  const seen = new Set<string>();
  return input.overwrites.map((entry) => {
    const key = `${entry.target_type}:${entry.target_id}`;
    if (seen.has(key)) throw badRequest(`Duplicate overwrite for ${key}`);
    seen.add(key);
    const exists = entry.target_type === 'role' ? findRole(ctx.db, entry.target_id) : findUserById(ctx.db, entry.target_id);
    if (!exists) throw badRequest(`Unknown ${entry.target_type} ${entry.target_id}`);
    const allow = fromNumber(BigInt(entry.allow));
    return { target_type: entry.target_type, target_id: entry.target_id, allow, deny: fromNumber(BigInt(entry.deny)) & ~allow };
  });
}

/**
 * An editor may allow or deny only rights they hold where the overwrites apply; entries they leave
 * as they were may carry anything (another editor with more rights may have set them).
 */
export function assertChangesWithinRights(held: bigint, before: Overwrite[], after: Overwrite[]): void {
  const key = (entry: Overwrite) => `${entry.target_type}:${entry.target_id}`;
  const old = new Map(before.map((entry) => [key(entry), entry]));
  const changed = new Map<string, bigint>();
  for (const entry of after) {
    const previous = old.get(key(entry));
    changed.set(key(entry), (entry.allow ^ (previous?.allow ?? 0n)) | (entry.deny ^ (previous?.deny ?? 0n)));
  }
  for (const [targetKey, previous] of old) {
    if (!changed.has(targetKey)) changed.set(targetKey, previous.allow | previous.deny);
  }
  for (const bits of changed.values()) {
    if ((bits & ~held) !== 0n) throw forbidden('You can only allow or deny permissions you have yourself');
  }
}
