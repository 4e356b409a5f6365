import { Headphones, MicOff } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { useVoiceStore, type VoiceUser } from '../../../stores/voiceStore';
import { Avatar, classNames } from '../../../ui';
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
  const members = inSession ? Object.values(sessionUsers) : roomUsers;
  if (members.length === 0) return null;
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
          <li key={id} className={styles.member} data-voice-user={id} data-speaking={isSpeaking ? 'true' : undefined}>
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
          </li>
        );
      })}
    </ul>
    </li>
  );
}
