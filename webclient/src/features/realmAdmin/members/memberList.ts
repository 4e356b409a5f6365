/** A member as the Members section shows it. */
export interface AdminMember {
  id: string;
  username: string;
  avatar: string | null;
  isOwner: boolean;
  /** A legacy administrator ("admin" role) who predates roles. */
  legacyAdmin: boolean;
  roleIds: string[];
}

export interface AdminRole {
  id: string;
  name: string;
  color: string | null;
  isDefault: boolean;
}

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null && !Array.isArray(value);
const idText = (value: unknown) => (typeof value === 'number' || typeof value === 'string' ? String(value) : '');

/** The realm answers with a list or with `{ users }`; entries without an id or name are skipped. */
export function membersFromResponse(response: unknown): AdminMember[] {
  const list = Array.isArray(response) ? response : isRecord(response) && Array.isArray(response.users) ? response.users : [];
  return list.filter(isRecord).flatMap((entry) => {
    const id = idText(entry.id);
    if (!id || typeof entry.username !== 'string') return [];
    const isOwner = entry.isOwner === true;
    return [
      {
        id,
        username: entry.username,
        avatar: typeof entry.avatar === 'string' && entry.avatar ? entry.avatar : null,
        isOwner,
        legacyAdmin: !isOwner && entry.role === 'admin',
        roleIds: Array.isArray(entry.roleIds) ? entry.roleIds.map(idText).filter(Boolean) : [],
      },
    ];
  });
}

export function rolesFromResponse(response: unknown): AdminRole[] {
  const list = Array.isArray(response) ? response : isRecord(response) && Array.isArray(response.roles) ? response.roles : [];
  return list.filter(isRecord).flatMap((entry) => {
    const id = idText(entry.id);
    if (!id || typeof entry.name !== 'string') return [];
    return [{ id, name: entry.name, color: typeof entry.color === 'string' ? entry.color : null, isDefault: entry.is_default === 1 || entry.is_default === true }];
  });
}

/** Case-insensitive substring of the user name; an empty query keeps everybody. */
export function filterMembers(members: readonly AdminMember[], query: string): AdminMember[] {
  const needle = query.trim().toLowerCase();
  return needle ? members.filter((member) => member.username.toLowerCase().includes(needle)) : [...members];
}

/** The member's role list with `roleId` added when missing, removed when held. */
export function toggleRole(roleIds: readonly string[], roleId: string): string[] {
  return roleIds.includes(roleId) ? roleIds.filter((id) => id !== roleId) : [...roleIds, roleId];
}
