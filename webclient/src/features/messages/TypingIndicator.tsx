import { useTranslation } from 'react-i18next';
import { useMemberStore } from '../../stores/memberStore';
import styles from './Messages.module.css';
import { typingText } from './typingText';

const NOBODY: string[] = [];

/** Who is typing in the channel; always present (empty when nobody), so changes are announced. */
export function TypingIndicator({ channelId }: { channelId: string }) {
  const { t } = useTranslation();
  const names = useMemberStore((state) => state.typingUsers[channelId] ?? NOBODY);
  return (
    <div className={styles.typing} role="status">
      {typingText(names, (key, values) => t(key, values))}
    </div>
  );
}
