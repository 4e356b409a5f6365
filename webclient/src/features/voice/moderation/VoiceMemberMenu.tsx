import { useId } from 'react';
import { useTranslation } from 'react-i18next';
import { classNames, Menu } from '../../../ui';
import { setPeerVolume } from '../volumes/peerVolumes';
import { moderationSection, TEXTS, type ModerationItem, type VoiceChannelRef, type VoiceMember } from './moderationMenu';
import { sendModerationAction, type ModerationSocket } from './requests';
import styles from './VoiceMemberMenu.module.css';

export const VOLUME_STEP = 5;
export const VOLUME_MAX = 300;

export interface VoiceMemberMenuProps {
  member: VoiceMember;
  channelId: string | number;
  selfId: string | number | null | undefined;
  /** The user's bit set on the member's channel (its effective permissions, else the user's). */
  rights: unknown;
  voiceChannels: readonly VoiceChannelRef[];
  blocked: boolean;
  /** The listener's volume for this member, in percent. */
  volumePct: number;
  /** The connected socket of the channel's realm; without one no request is sent. */
  socket: ModerationSocket | null;
  onLeave: () => void;
  onVolumeChange?: (userId: string, percent: number) => void;
}

function VolumeControl({ member, blocked, volumePct, onVolumeChange }: Pick<VoiceMemberMenuProps, 'member' | 'blocked' | 'volumePct' | 'onVolumeChange'>) {
  const { t } = useTranslation();
  const sliderId = useId();
  if (blocked) {
    return (
      <div className={styles.volume}>
        <span className={styles.volumeHeading}>{t(`${TEXTS}.blocked`)}</span>
        <p className={styles.unavailable}>{t(`${TEXTS}.volumeUnavailable`)}</p>
      </div>
    );
  }
  const percent = Math.round(volumePct);
  return (
    <div className={styles.volume}>
      <span className={styles.volumeHeading}>
        <label htmlFor={sliderId}>{t(`${TEXTS}.volume`)}</label>
        <output htmlFor={sliderId} className={styles.percent}>
          {t(`${TEXTS}.volumePercent`, { percent })}
        </output>
      </span>
      <input
        id={sliderId}
        className={styles.slider}
        type="range"
        min={0}
        max={VOLUME_MAX}
        step={VOLUME_STEP}
        value={percent}
        aria-valuetext={t(`${TEXTS}.volumePercent`, { percent })}
        onChange={(event) => (onVolumeChange ?? setPeerVolume)(String(member.id), Number(event.target.value))}
      />
    </div>
  );
}

/**
 * A voice member's menu: the listener's volume for them, then what the user's voice rights
 * on the channel allow (server mute and deafen, move, disconnect or leave).
 */
export function VoiceMemberMenu(props: VoiceMemberMenuProps) {
  const { t } = useTranslation();
  const { member, channelId, selfId, rights, voiceChannels, socket, onLeave } = props;
  const own = selfId !== null && selfId !== undefined && String(selfId) === String(member.id);
  const section = moderationSection({ member, channelId, selfId, rights, voiceChannels });
  // Nobody sets their own volume, so without rights the own entry has nothing to add here.
  if (own && !section) return null;
  const label = (item: ModerationItem) => t(`${TEXTS}.${item.text}`, item.values);
  const run = (item: ModerationItem) => {
    if (item.action.kind === 'leave') onLeave();
    else void sendModerationAction(socket, item.action);
  };
  const itemButton = (item: ModerationItem, danger = false) => (
    <button key={item.id} type="button" role="menuitem" className={classNames(styles.item, danger && styles.danger)} onClick={() => run(item)}>
      {label(item)}
    </button>
  );

  return (
    <div className={styles.panel}>
      {!own && <VolumeControl {...props} />}
      {section && (
        <>
          {!own && <hr className={styles.separator} />}
          <div role="group" aria-label={t(`${TEXTS}.moderation`)} className={styles.items}>
            {section.toggles.map((item) => itemButton(item))}
            {section.moves.length > 0 && (
              <Menu
                label={t(`${TEXTS}.moveToVoice`)}
                items={section.moves.map((item) => ({ id: item.id, label: label(item), onSelect: () => run(item) }))}
                trigger={({ ref, ...wiring }) => (
                  <button ref={ref} type="button" className={styles.item} {...wiring}>
                    {t(`${TEXTS}.moveToVoice`)}
                  </button>
                )}
              />
            )}
            {section.exit && itemButton(section.exit, true)}
          </div>
        </>
      )}
    </div>
  );
}
