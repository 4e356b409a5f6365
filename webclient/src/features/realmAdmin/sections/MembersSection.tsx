import { Search } from 'lucide-react';
import { useCallback, useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { errorText } from '../../../api/httpClient';
import { banMember, kickMember, loadAdminMembers, loadAdminRoles, setMemberRoles } from '../../../api/endpoints/realmSettings';
import { showToast, TextField, settingsStyles } from '../../../ui';
import { ConfirmDialog } from '../ConfirmDialog';
import { filterMembers, membersFromResponse, rolesFromResponse, toggleRole, type AdminMember, type AdminRole } from '../members/memberList';
import { MemberRow } from '../members/MemberRow';
import type { RealmSettingsSectionProps } from '../sectionProps';

type PendingAction = { kind: 'kick' | 'ban'; member: AdminMember };

/** Every member with their roles; role chips, kick and ban. */
export function MembersSection({ serverUrl }: RealmSettingsSectionProps) {
  const { t } = useTranslation();
  const [members, setMembers] = useState<AdminMember[] | null>(null);
  const [roles, setRoles] = useState<AdminRole[]>([]);
  const [query, setQuery] = useState('');
  const [error, setError] = useState<string | null>(null);
  const [busyId, setBusyId] = useState<string | null>(null);
  const [pending, setPending] = useState<PendingAction | null>(null);

  const reload = useCallback(
    () =>
      Promise.all([loadAdminMembers(serverUrl), loadAdminRoles(serverUrl)]).then(
        ([users, realmRoles]) => {
          setMembers(membersFromResponse(users));
          setRoles(rolesFromResponse(realmRoles));
        },
        (thrown: unknown) => setError(errorText(thrown, t('realmAdmin.members.loadFailed'))),
      ),
    [serverUrl, t],
  );

  useEffect(() => {
    void reload();
  }, [reload]);

  const toggle = async (member: AdminMember, roleId: string) => {
    setBusyId(member.id);
    setError(null);
    try {
      await setMemberRoles(serverUrl, member.id, toggleRole(member.roleIds, roleId));
      await reload();
    } catch (thrown) {
      setError(errorText(thrown, t('realmAdmin.members.rolesFailed')));
    } finally {
      setBusyId(null);
    }
  };

  const remove = async ({ kind, member }: PendingAction) => {
    setPending(null);
    setBusyId(member.id);
    setError(null);
    try {
      await (kind === 'kick' ? kickMember : banMember)(serverUrl, member.id, { reason: '' });
      showToast(t(kind === 'kick' ? 'realmAdmin.members.kicked' : 'realmAdmin.members.banned', { username: member.username }), 'success');
      await reload();
    } catch (thrown) {
      setError(errorText(thrown, t(kind === 'kick' ? 'realmAdmin.members.kickFailed' : 'realmAdmin.members.banFailed')));
    } finally {
      setBusyId(null);
    }
  };

  const shown = members ? filterMembers(members, query) : [];
  return (
    <div className={settingsStyles.section}>
      <h3 className={settingsStyles.heading}>{t('realmAdmin.members.heading')}</h3>
      <TextField label={t('realmAdmin.members.search')} hideLabel placeholder={t('realmAdmin.members.search')} leadingIcon={<Search size={16} />} value={query} onChange={(event) => setQuery(event.target.value)} />
      {error && <p className={settingsStyles.error} role="alert">{error}</p>}
      {members === null && !error && <p className={settingsStyles.hint}>{t('app.loading')}</p>}
      {members !== null && shown.length === 0 && (
        <p className={settingsStyles.hint}>{query.trim() ? t('realmAdmin.members.noMatch', { query: query.trim() }) : t('realmAdmin.members.empty')}</p>
      )}
      <ul className={settingsStyles.list}>
        {shown.map((member) => (
          <MemberRow
            key={member.id}
            serverUrl={serverUrl}
            member={member}
            roles={roles}
            busy={busyId === member.id}
            onToggleRole={(roleId) => void toggle(member, roleId)}
            onKick={() => setPending({ kind: 'kick', member })}
            onBan={() => setPending({ kind: 'ban', member })}
          />
        ))}
      </ul>
      {pending && (
        <ConfirmDialog
          message={t(pending.kind === 'kick' ? 'realmAdmin.members.kickConfirm' : 'realmAdmin.members.banConfirm', { username: pending.member.username })}
          confirmLabel={t(pending.kind === 'kick' ? 'realmAdmin.members.kick' : 'realmAdmin.members.ban')}
          onConfirm={() => void remove(pending)}
          onCancel={() => setPending(null)}
        />
      )}
    </div>
  );
}
