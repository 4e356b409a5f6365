import { useEffect } from 'react';
import { MODALS } from '../../features/registry';
import { useChannelStore } from '../../stores/channelStore';
import styles from './DialogGallery.module.css';

const VIEW = 1;
const SEND = 4;
const ADMINISTRATOR = 2 ** 43;

const ROLES = [
  { id: 1, name: 'everyone', permissions: VIEW + SEND, is_default: 1, color: null },
  { id: 2, name: 'Moderators', permissions: 2 ** 29 + 2 ** 32, color: '#3ba55c' },
  { id: 3, name: 'Co-Owners', permissions: ADMINISTRATOR, color: '#f0b232' },
];

const CHANNELS = ['welcome', 'general', 'screenshots', 'mod-room', 'vault'].map((name, position) => ({
  id: name,
  name,
  type: 'text',
  position,
  categoryId: name === 'mod-room' ? 'staff' : null,
}));

/** The role preview dialog over sample roles and channels. */
export function RolePreviewGallery() {
  const setChannels = useChannelStore((state) => state.setChannels);
  useEffect(() => setChannels(CHANNELS), [setChannels]);
  const Modal = MODALS.ViewAsRoleModal;
  return (
    <div className={styles.page}>
      <Modal
        roles={ROLES}
        overwritesByCategory={{ staff: [{ target_type: 'role', target_id: '1', allow: 0n, deny: BigInt(VIEW) }] }}
        overwritesByChannel={{ vault: [{ target_type: 'role', target_id: '1', allow: 0n, deny: BigInt(VIEW) }] }}
        onStart={async () => true}
        onClose={() => {}}
      />
    </div>
  );
}
