import { LogOut, Settings } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { logout } from '../../session/signOut';
import { useAuthStore } from '../../stores/authStore';
import { useUIStore } from '../../stores/uiStore';
import { Avatar, IconButton } from '../../ui';
import styles from './ChannelSidebar.module.css';

/** The signed-in user at the foot of the channel list, with settings and sign-out. */
export function UserPanel() {
  const { t } = useTranslation();
  const user = useAuthStore((state) => state.user);
  const displayName = user?.displayName || user?.username || '';
  return (
    <div className={styles.userPanel}>
      <Avatar name={displayName} />
      <div className={styles.userText}>
        <div className={styles.userName}>{displayName}</div>
        <div className={styles.userRole}>{user?.isOwner ? t('workspace.status.owner') : t('workspace.status.member')}</div>
      </div>
      <IconButton label={t('workspace.settings')} icon={<Settings size={18} />} onClick={() => useUIStore.getState().openModal('ProfileSettingsModal')} />
      <IconButton label={t('workspace.signOut')} icon={<LogOut size={18} />} onClick={logout} />
    </div>
  );
}
