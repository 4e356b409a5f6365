import { ALL_PERMISSIONS, PERMISSIONS } from './permissionBits';
import { toPermissionSet } from './permissionSet';
import { findOverwrite, type Overwrite } from './overwrites';

/** A role as the preview needs it. */
export interface PreviewRole {
  id: string | number;
  permissions: unknown;
}

export interface PreviewChannel {
  id: string;
  position: number;
  categoryId?: string | null;
}

export interface RolePreviewInput {
  defaultRole: PreviewRole;
  viewedRole: PreviewRole;
  /** The category's overwrites (applied first), then the channel's. */
  categoryOverwrites?: readonly Overwrite[];
  channelOverwrites?: readonly Overwrite[];
}

/**
 * One level of overwrites as the preview applies them: role entries only, the default
 * role's first and the viewed role's second, so the viewed role has the last word.
 */
function applyRoleOverwrites(base: bigint, list: readonly Overwrite[], defaultRoleId: string, viewedRoleId: string): bigint {
  const everyone = findOverwrite(list, 'role', defaultRoleId);
  const viewed = findOverwrite(list, 'role', viewedRoleId);
  const allow1 = everyone?.allow ?? 0n;
  const deny1 = everyone?.deny ?? 0n;
  const allow2 = viewed?.allow ?? 0n;
  const deny2 = viewed?.deny ?? 0n;
  return BigInt.asUintN(64, ((((base & ~deny1) | allow1) & ~deny2) | allow2));
}

/** What a member holding only the default role and the viewed role gets in one channel. */
export function previewChannelPermissions({ defaultRole, viewedRole, categoryOverwrites = [], channelOverwrites = [] }: RolePreviewInput): bigint {
  const base = toPermissionSet(defaultRole.permissions) | toPermissionSet(viewedRole.permissions);
  if ((base & PERMISSIONS.ADMINISTRATOR) !== 0n) return ALL_PERMISSIONS;
  const defaultId = String(defaultRole.id);
  const viewedId = String(viewedRole.id);
  const afterCategory = applyRoleOverwrites(base, categoryOverwrites, defaultId, viewedId);
  return applyRoleOverwrites(afterCategory, channelOverwrites, defaultId, viewedId);
}

export interface RolePreviewListInput<C extends PreviewChannel> {
  defaultRole: PreviewRole;
  viewedRole: PreviewRole;
  channels: readonly C[];
  overwritesByChannel: Readonly<Record<string, readonly Overwrite[] | undefined>>;
  overwritesByCategory: Readonly<Record<string, readonly Overwrite[] | undefined>>;
  activeChannelId: string | null;
}

export interface RolePreview<C extends PreviewChannel> {
  /** The channels the role can see, by position, each with its computed permissions. */
  channels: Array<C & { effective_permissions: bigint }>;
  /** The active channel when still visible, else the first visible one, else none. */
  activeChannelId: string | null;
}

export function previewRoleChannels<C extends PreviewChannel>(input: RolePreviewListInput<C>): RolePreview<C> {
  const visible = input.channels
    .map((channel) => ({
      ...channel,
      effective_permissions: previewChannelPermissions({
        defaultRole: input.defaultRole,
        viewedRole: input.viewedRole,
        categoryOverwrites: channel.categoryId != null ? input.overwritesByCategory[String(channel.categoryId)] : undefined,
        channelOverwrites: input.overwritesByChannel[channel.id],
      }),
    }))
    .filter((channel) => (channel.effective_permissions & PERMISSIONS.VIEW_CHANNELS) !== 0n)
    .sort((a, b) => a.position - b.position);
  const keepsActive = visible.some((channel) => channel.id === input.activeChannelId);
  return { channels: visible, activeChannelId: keepsActive ? input.activeChannelId : (visible[0]?.id ?? null) };
}
