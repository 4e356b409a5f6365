import { useCallback, useEffect, useRef, useState } from 'react';
import { errorText } from '../../../api/httpClient';
import { getAuditLog } from '../../../api/endpoints/administration';
import { listAdminUsers } from '../../../api/endpoints/roles';
import type { AuditEntry, AuditMember, AuditUser } from './auditFormat';
import { buildAuditQuery, NO_FILTERS, type AuditFilters } from './auditQuery';

interface AuditPage {
  logs?: unknown;
  users?: unknown;
  cursor?: unknown;
  total?: unknown;
}

export interface AuditLogState {
  entries: AuditEntry[];
  users: Record<string, AuditUser>;
  cursor: string | number | null;
  total: number;
  loading: boolean;
  error: string | null;
}

const EMPTY: AuditLogState = { entries: [], users: {}, cursor: null, total: 0, loading: true, error: null };

function readPage(data: AuditPage) {
  const cursor = typeof data.cursor === 'number' || (typeof data.cursor === 'string' && data.cursor !== '') ? data.cursor : null;
  return {
    entries: Array.isArray(data.logs) ? (data.logs as AuditEntry[]) : [],
    users: data.users && typeof data.users === 'object' ? (data.users as Record<string, AuditUser>) : {},
    cursor,
    total: typeof data.total === 'number' ? data.total : 0,
  };
}

/** The members for the actor filter, or null when the list could not be had. */
function readMembers(data: unknown): AuditMember[] | null {
  const list = Array.isArray(data) ? data : data && typeof data === 'object' && Array.isArray((data as { users?: unknown }).users) ? (data as { users: unknown[] }).users : null;
  if (!list) return null;
  return list
    .filter((item): item is { id: number | string; username: string } => !!item && typeof item === 'object' && 'id' in item && typeof (item as { username?: unknown }).username === 'string')
    .map((item) => ({ id: item.id, username: item.username }));
}

/** The log's pages for the chosen filters; a newer request always wins over an older one. */
export function useAuditLog(loadFailed: string) {
  const [filters, setFilters] = useState<AuditFilters>(NO_FILTERS);
  const [state, setState] = useState<AuditLogState>(EMPTY);
  const [members, setMembers] = useState<AuditMember[] | null | undefined>(undefined);
  const request = useRef(0);

  const load = useCallback(
    async (cursor: string | number | null) => {
      const ticket = ++request.current;
      setState((current) => ({ ...current, loading: true, error: null }));
      try {
        const page = readPage((await getAuditLog(buildAuditQuery(filters, cursor))) as AuditPage);
        if (ticket !== request.current) return;
        setState((current) => ({
          entries: cursor === null ? page.entries : [...current.entries, ...page.entries],
          users: cursor === null ? page.users : { ...current.users, ...page.users },
          cursor: page.cursor,
          total: page.total,
          loading: false,
          error: null,
        }));
      } catch (thrown) {
        if (ticket !== request.current) return;
        setState((current) => ({ ...current, loading: false, error: errorText(thrown, loadFailed) }));
      }
    },
    [filters, loadFailed],
  );

  useEffect(() => {
    void load(null);
  }, [load]);

  useEffect(() => {
    let live = true;
    listAdminUsers()
      .then((data) => live && setMembers(readMembers(data)))
      .catch(() => live && setMembers(null));
    return () => {
      live = false;
    };
  }, []);

  return {
    filters,
    setFilters,
    ...state,
    members,
    refresh: () => void load(null),
    loadMore: () => {
      if (state.cursor !== null && !state.loading) void load(state.cursor);
    },
  };
}
