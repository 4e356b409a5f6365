import { Headphones, MicOff } from 'lucide-react';
import { useCallback, useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useChannelStore } from '../../../stores/channelStore';
import { useSettingsStore } from '../../../stores/settingsStore';
import { useVoiceStore, type VoiceUser } from '../../../stores/voiceStore';
import { Avatar, classNames } from '../../../ui';
import { isBlocked } from '../blocked/blockedUsers';
import { canMoveMembers } from '../moderation/moderationMenu';
import { VoiceMemberMenu } from '../moderation/VoiceMemberMenu';
import { leaveVoiceChannel } from '../session/liveVoice';
import { loadCentralPeerVolumes } from '../volumes/peerVolumes';
import { rightsOn, shownRealmSocket, startMemberDrag, voiceChannelsOf } from './memberActions';
import styles from './Voice.module.css';

const EMPTY: VoiceUser[] = [];

const displayName = (user: VoiceUser) => String(user.display_name || user.username || user.id);

/** Who is in a voice channel, under its row in the channel list; rings show who speaks. */
export function VoiceChannelMembers({ channelId, channelName }: { channelId: string; channelName: string }) {
  const { t } = useTranslation();
  const inSession = useVoiceStore((state) => state.activeChannelId === channelId);
  const sessionUsers = useVoiceStore((state) => state.users);
  const roomUsers = useVoiceStore((state) => state.roomUsersByChannel[channelId] ?? EMPTY);
  const speaking = useVoiceStore((state) => state.speakingByUser);
  const selfId = useVoiceStore((state) => state.selfVoiceUserId);
  const peerVolumes = useVoiceStore((state) => state.peerVolumeByUser);
  const storedVolumes = useSettingsStore((state) => state.settings.voiceUserVolumes);
  const channels = useChannelStore((state) => state.channels);
  const [menuFor, setMenuFor] = useState<string | null>(null);
  // A member low in a long list opens the menu below the fold: bring it into view once, as it opens.
  const revealMenu = useCallback((node: HTMLDivElement | null) => node?.scrollIntoView?.({ block: 'nearest' }), []);
  const members = inSession ? Object.values(sessionUsers) : roomUsers;
  // A shown voice list is when a central account's volumes are first needed.
  const listed = members.length > 0;
  useEffect(() => {
    if (listed) void loadCentralPeerVolumes();
  }, [listed]);
  if (members.length === 0) return null;
  const rights = rightsOn(channelId);
  const draggable = canMoveMembers(rights);
  return (
    <li className={styles.membersItem}>
    <ul className={styles.members} aria-label={t('voice.members', { channel: channelName })}>
      {members.map((user) => {
        const id = String(user.id);
        const isSpeaking = inSession && speaking[id] === true;
        const marks = [
          user.serverMuted && t('voice.marks.serverMuted'),
          user.serverDeafened && t('voice.marks.serverDeafened'),
          !user.serverMuted && user.muted && t('voice.marks.muted'),
          !user.serverDeafened && user.deafened && t('voice.marks.deafened'),
        ].filter((mark): mark is string => typeof mark === 'string');
        return (
          <li
            key={id}
            className={styles.memberItem}
            data-voice-user={id}
            data-speaking={isSpeaking ? 'true' : undefined}
            draggable={draggable}
            onDragStart={draggable ? (event) => startMemberDrag(event, id, channelId) : undefined}
          >
            <button
              type="button"
              className={styles.member}
              aria-haspopup="true"
              aria-expanded={menuFor === id}
              onClick={() => setMenuFor(menuFor === id ? null : id)}
              onContextMenu={(event) => {
                event.preventDefault();
                setMenuFor(id);
              }}
              onKeyDown={(event) => {
                if (event.key === 'Escape') setMenuFor(null);
              }}
            >
            <span className={classNames(styles.memberAvatar, isSpeaking && styles.speaking)}>
              <Avatar name={displayName(user)} src={typeof user.avatar === 'string' && user.avatar ? user.avatar : null} size={22} />
            </span>
            <span className={styles.memberName}>{displayName(user)}</span>
            {isSpeaking && <span className={styles.visuallyHidden}>{t('voice.speaking')}</span>}
            {(user.muted || user.serverMuted) && (
              <MicOff size={14} className={classNames(styles.mark, user.serverMuted && styles.serverMark)} role="img" aria-label={marks.find((mark) => mark === t('voice.marks.serverMuted') || mark === t('voice.marks.muted'))} />
            )}
            {(user.deafened || user.serverDeafened) && (
              <Headphones size={14} className={classNames(styles.mark, user.serverDeafened && styles.serverMark)} role="img" aria-label={user.serverDeafened ? t('voice.marks.serverDeafened') : t('voice.marks.deafened')} />
            )}
            </button>
            {menuFor === id && (
              <div className={styles.memberMenu} ref={revealMenu}>
                <VoiceMemberMenu
                  member={user}
                  channelId={channelId}
                  selfId={selfId}
                  rights={rights}
                  voiceChannels={voiceChannelsOf(channels)}
                  blocked={isBlocked(id)}
                  volumePct={peerVolumes[id] ?? storedVolumes[id] ?? 50}
                  socket={shownRealmSocket()}
                  onLeave={() => void leaveVoiceChannel()}
                />
              </div>
            )}
          </li>
        );
      })}
    </ul>
    </li>
  );
}
