import { Smile, Trash2 } from 'lucide-react';
import { useState, type DragEvent, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, IconButton, Tooltip, settingsStyles } from '../../../ui';
import { AnswerEmoji } from '../AnswerEmoji';
import { sameId, type Id, type WelcomeAnswer } from '../board/boardTypes';
import { EmojiPanel } from './EmojiPanel';
import { ReorderHandle } from './ReorderHandle';
import type { ChannelChoice, EmoteChoice, RoleChoice } from './realmLists';
import type { AnswerPatch } from './useWelcomeEditor';
import styles from './WelcomeEditor.module.css';

interface AnswerRowProps {
  serverUrl: string;
  number: number;
  dropTarget: boolean;
  itemProps: { onDragOver: (event: DragEvent) => void; onDragLeave: () => void; onDrop: (event: DragEvent) => void };
  handleProps: { ref: (element: HTMLElement | null) => void; draggable: boolean; onDragStart: (event: DragEvent) => void; onDragEnd: () => void; onKeyDown: (event: KeyboardEvent) => void };
  answer: WelcomeAnswer;
  roles: readonly RoleChoice[];
  channels: readonly ChannelChoice[];
  emotes: readonly EmoteChoice[];
  onChange: (patch: AnswerPatch) => void;
  onDelete: () => void;
}

type Panel = 'emoji' | 'roles' | 'channels' | null;

const toggled = (ids: readonly Id[], id: Id) => (ids.some((entry) => sameId(entry, id)) ? ids.filter((entry) => !sameId(entry, id)) : [...ids, id]);

/** One answer: its emoji, its text (saved when the field is left), and what choosing it grants. */
export function AnswerRow({ serverUrl, number, dropTarget, itemProps, handleProps, answer, roles, channels, emotes, onChange, onDelete }: AnswerRowProps) {
  const { t } = useTranslation();
  const [text, setText] = useState(answer.text);
  const [savedText, setSavedText] = useState(answer.text);
  const [panel, setPanel] = useState<Panel>(null);
  if (savedText !== answer.text) {
    setSavedText(answer.text);
    setText(answer.text);
  }
  const flip = (next: Panel) => setPanel((current) => (current === next ? null : next));
  const counted = (label: string, count: number) => (count > 0 ? `${label} (${count})` : label);

  return (
    <li className={styles.answer} data-drop-target={dropTarget || undefined} {...itemProps}>
      <div className={styles.answerRow}>
        <ReorderHandle label={t('welcome.editor.moveAnswer', { number })} {...handleProps} />
        <Tooltip content={t('welcome.editor.chooseEmoji')}>
          <button type="button" className={styles.emojiButton} aria-label={t('welcome.editor.chooseEmoji')} aria-expanded={panel === 'emoji'} onClick={() => flip('emoji')}>
            {answer.emoji ? <AnswerEmoji emoji={answer.emoji} serverUrl={serverUrl} /> : <Smile size={18} aria-hidden="true" />}
          </button>
        </Tooltip>
        <input
          className={styles.input}
          aria-label={t('welcome.editor.answerText')}
          placeholder={t('welcome.editor.answerPlaceholder')}
          maxLength={200}
          value={text}
          onChange={(event) => setText(event.target.value)}
          onBlur={() => text !== answer.text && onChange({ text })}
        />
        {roles.length > 0 && (
          <Button size="small" aria-expanded={panel === 'roles'} onClick={() => flip('roles')}>
            {counted(t('welcome.editor.roles'), answer.role_ids.length)}
          </Button>
        )}
        {channels.length > 0 && (
          <Button size="small" aria-expanded={panel === 'channels'} onClick={() => flip('channels')}>
            {counted(t('welcome.editor.channels'), answer.channel_ids.length)}
          </Button>
        )}
        <IconButton size="small" label={t('welcome.editor.deleteAnswer')} icon={<Trash2 size={16} />} onClick={onDelete} />
      </div>
      {panel === 'emoji' && (
        <EmojiPanel
          current={answer.emoji}
          emotes={emotes}
          onClose={() => setPanel(null)}
          onChoose={(emoji) => {
            onChange({ emoji });
            setPanel(null);
          }}
        />
      )}
      {panel === 'roles' && (
        <ChoicePanel title={t('welcome.editor.grantRoles')} choices={roles} chosen={answer.role_ids} onToggle={(id) => onChange({ role_ids: toggled(answer.role_ids, id) })} />
      )}
      {panel === 'channels' && (
        <ChoicePanel
          title={t('welcome.editor.revealChannels')}
          choices={channels.map((channel) => ({ ...channel, name: `# ${channel.name}` }))}
          chosen={answer.channel_ids}
          onToggle={(id) => onChange({ channel_ids: toggled(answer.channel_ids, id) })}
        />
      )}
    </li>
  );
}

function ChoicePanel({ title, choices, chosen, onToggle }: { title: string; choices: readonly { id: Id; name: string }[]; chosen: readonly Id[]; onToggle: (id: Id) => void }) {
  return (
    <div className={styles.choicePanel} role="group" aria-label={title}>
      <h5 className={settingsStyles.label}>{title}</h5>
      <div className={styles.chips}>
        {choices.map((choice) => {
          const on = chosen.some((id) => sameId(id, choice.id));
          return (
            <button key={String(choice.id)} type="button" className={settingsStyles.chip} aria-pressed={on} onClick={() => onToggle(choice.id)}>
              {choice.name}
            </button>
          );
        })}
      </div>
    </div>
  );
}
