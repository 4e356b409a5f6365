import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import styles from './Messages.module.css';

/** The inline editor of an own message: Enter saves, Shift+Enter breaks the line, Escape cancels. */
export function EditBox({ initial, onSave, onCancel }: { initial: string; onSave: (content: string) => void; onCancel: () => void }) {
  const { t } = useTranslation();
  const [text, setText] = useState(initial);
  const ref = useRef<HTMLTextAreaElement>(null);
  useEffect(() => {
    const box = ref.current;
    if (!box) return;
    box.focus();
    box.setSelectionRange(box.value.length, box.value.length);
  }, []);
  const save = () => {
    const content = text.trim();
    // An emptied message is not saved: deleting is its own action.
    if (!content || content === initial.trim()) onCancel();
    else onSave(content);
  };
  return (
    <div>
      <textarea
        ref={ref}
        className={styles.editBox}
        aria-label={t('messages.editing.label')}
        value={text}
        rows={Math.min(8, Math.max(1, text.split('\n').length))}
        onChange={(event) => setText(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Escape') {
            event.preventDefault();
            event.stopPropagation();
            onCancel();
          } else if (event.key === 'Enter' && !event.shiftKey && !event.nativeEvent.isComposing) {
            event.preventDefault();
            save();
          }
        }}
      />
      <div className={styles.editHint}>{t('messages.editing.hint')}</div>
    </div>
  );
}
