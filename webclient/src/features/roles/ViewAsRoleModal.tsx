import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useChannelStore } from '../../stores/channelStore';
import { Button, Dialog } from '../../ui';
import type { ModalControls } from '../featureArea';
import { PERMISSIONS, hasPermission, previewRoleChannels, toPermissionSet, type Overwrite } from '../permissions';
import { RoleChoiceList, type RoleOption } from './RoleChoiceList';
import styles from './ViewAsRoleModal.module.css';

export interface ViewAsRoleModalProps {
  /** The realm's roles (GET /api/roles), the default role among them. */
  roles?: readonly RoleOption[];
  /** Overwrite lists the realm holds, by channel id and by category id. */
  overwritesByChannel?: Readonly<Record<string, readonly Overwrite[]>>;
  overwritesByCategory?: Readonly<Record<string, readonly Overwrite[]>>;
  /** Starts the preview session on the realm; resolves false when it could not. */
  onStart?: (roleId: string) => Promise<boolean>;
}

const isDefaultRole = (role: RoleOption) => role.is_default === 1 || role.is_default === true;

/** "View Server As Role": pick a role, see which channels it would show, start the preview. */
export default function ViewAsRoleModal({ roles = [], overwritesByChannel = {}, overwritesByCategory = {}, onStart, onClose }: ViewAsRoleModalProps & ModalControls) {
  const { t } = useTranslation();
  const channels = useChannelStore((state) => state.channels);
  const activeChannelId = useChannelStore((state) => state.activeChannelId);
  const [chosenId, setChosenId] = useState<string | null>(roles[0] ? String(roles[0].id) : null);
  const [starting, setStarting] = useState(false);
  const [failed, setFailed] = useState(false);
  const chosen = roles.find((role) => String(role.id) === chosenId) ?? null;

  const preview = useMemo(() => {
    if (!chosen) return null;
    const defaultRole = roles.find(isDefaultRole) ?? { id: '', permissions: 0 };
    const base = toPermissionSet(defaultRole.permissions) | toPermissionSet(chosen.permissions);
    const result = previewRoleChannels({
      defaultRole,
      viewedRole: chosen,
      channels: channels.map((channel) => ({ ...channel, categoryId: channel.categoryId ?? null })),
      overwritesByChannel,
      overwritesByCategory,
      activeChannelId,
    });
    return { ...result, seesEverything: hasPermission(base, PERMISSIONS.ADMINISTRATOR) };
  }, [chosen, roles, channels, overwritesByChannel, overwritesByCategory, activeChannelId]);

  const start = async () => {
    if (!chosenId || !onStart) return;
    setStarting(true);
    setFailed(false);
    const ok = await onStart(chosenId).catch(() => false);
    setStarting(false);
    if (ok) onClose();
    else setFailed(true);
  };

  return (
    <Dialog
      open
      title={t('roles.viewAs.title')}
      onClose={onClose}
      actions={
        <>
          <Button variant="ghost" onClick={onClose}>{t('roles.viewAs.cancel')}</Button>
          <Button variant="primary" disabled={!chosenId || !onStart || starting} onClick={() => void start()}>
            {starting ? t('roles.viewAs.starting') : t('roles.viewAs.start')}
          </Button>
        </>
      }
    >
      <div className={styles.body}>
        <p className={styles.intro}>{t('roles.viewAs.intro')}</p>
        {roles.length === 0 ? (
          <p className={styles.note}>{t('roles.viewAs.noRoles')}</p>
        ) : (
          <RoleChoiceList roles={roles} chosenId={chosenId} onChoose={setChosenId} defaultLabel={t('roles.viewAs.defaultRole')} label={t('roles.viewAs.rolesLabel')} />
        )}
        {preview && (
          <section className={styles.preview} aria-live="polite">
            <h3 className={styles.heading}>
              {t('roles.viewAs.channelsHeading')}
              <span className={styles.count}>{t('roles.viewAs.channelCount', { count: preview.channels.length })}</span>
            </h3>
            {preview.seesEverything && <p className={styles.note}>{t('roles.viewAs.everything')}</p>}
            {preview.channels.length === 0 ? (
              <p className={styles.note}>{t('roles.viewAs.nothing')}</p>
            ) : (
              <ul className={styles.channels}>
                {preview.channels.map((channel) => (
                  <li key={channel.id} className={styles.channel}>
                    <span aria-hidden="true" className={styles.hash}>#</span>
                    {channel.name}
                  </li>
                ))}
              </ul>
            )}
          </section>
        )}
        {failed && <p className={styles.error} role="alert">{t('roles.viewAs.failed')}</p>}
      </div>
    </Dialog>
  );
}
