import { useCallback, useEffect, useRef, useState } from 'react';
import { listAdminRoles, listRoleCategories, updateRole } from '../../api/endpoints/roles';
import { errorText } from '../../api/httpClient';
import { positionChanges, sortRoles, type OrderedRole } from './roleOrder';

/** A realm role as the administration list gives it. */
export interface RealmRole extends OrderedRole {
  name: string;
  color?: string | null;
  permissions?: number | string | null;
  mentionable?: number | boolean | null;
  hoist?: number | boolean | null;
  category_id?: number | string | null;
}

export interface RoleCategory {
  id: number | string;
  name: string;
}

type Loaded = { ok: true; roles: RealmRole[]; categories: RoleCategory[] } | { ok: false; thrown: unknown };

async function fetchRoles(): Promise<Loaded> {
  try {
    const [roles, categories] = await Promise.all([listAdminRoles(), listRoleCategories().catch(() => [])]);
    return { ok: true, roles: sortRoles(roles as unknown as RealmRole[]), categories: (Array.isArray(categories) ? categories : []) as unknown as RoleCategory[] };
  } catch (thrown) {
    return { ok: false, thrown };
  }
}

/** The realm's roles in rank order, and the one way to change that order. */
export function useRoles(texts: { loadFailed: string; reorderFailed: string }) {
  const [roles, setRoles] = useState<RealmRole[] | null>(null);
  const [categories, setCategories] = useState<RoleCategory[]>([]);
  const [error, setError] = useState<string | null>(null);
  const saving = useRef(false);

  const apply = useCallback(
    (loaded: Loaded): boolean => {
      if (!loaded.ok) {
        setRoles((current) => current ?? []);
        setError(errorText(loaded.thrown, texts.loadFailed));
        return false;
      }
      setRoles(loaded.roles);
      setCategories(loaded.categories);
      return true;
    },
    [texts.loadFailed],
  );

  useEffect(() => {
    let live = true;
    void fetchRoles().then((loaded) => live && apply(loaded));
    return () => {
      live = false;
    };
  }, [apply]);

  const reload = useCallback(async () => {
    if (apply(await fetchRoles())) setError(null);
  }, [apply]);

  /**
   * Shows the new order at once and saves it role by role. When a save is refused, the list
   * shows what the realm holds now (asked again), never the order that failed to save; if the
   * realm cannot be asked either, the order from before the move comes back.
   */
  const reorder = async (order: RealmRole[]) => {
    if (saving.current || !roles) return;
    const before = roles;
    const changes = positionChanges(order);
    if (changes.length === 0) return;
    saving.current = true;
    setRoles(order);
    setError(null);
    try {
      for (const change of changes) await updateRole(change.id, { position: change.position });
      await reload();
    } catch (thrown) {
      setError(errorText(thrown, texts.reorderFailed));
      const loaded = await fetchRoles();
      if (loaded.ok) apply(loaded);
      else setRoles(before);
    } finally {
      saving.current = false;
    }
  };

  return { roles, categories, error, setError, reload, reorder };
}
