import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, Dialog } from '../../ui';
import { combinedTags, NSFW_TAGS, toggleTag, type NsfwTag } from './model/nsfwTags';
import styles from './Composer.module.css';

interface NsfwCheckDialogProps {
  /** File names of the ready attachments, in order. */
  names: string[];
  onCancel: () => void;
  /** The tags of all attachments together (empty for "No NSFW, Send"). */
  onSend: (nsfwTags: string[]) => void;
}

function TagBoxes({ chosen, onToggle, group }: { chosen: NsfwTag[]; onToggle: (tag: NsfwTag) => void; group: string }) {
  const { t } = useTranslation();
  return (
    <div className={styles.tagBoxes} role="group" aria-label={group}>
      {NSFW_TAGS.map((tag) => (
        <label key={tag} className={styles.tagBox}>
          <input type="checkbox" checked={chosen.includes(tag)} onChange={() => onToggle(tag)} />
          {t(`composer.nsfw.tags.${tag}`)}
        </label>
      ))}
    </div>
  );
}

/** Asks, before attachments go out, which content tags each of them carries. */
export function NsfwCheckDialog({ names, onCancel, onSend }: NsfwCheckDialogProps) {
  const { t } = useTranslation();
  const [index, setIndex] = useState(0);
  const [perAttachment, setPerAttachment] = useState<NsfwTag[][]>(() => names.map(() => []));
  const [forAll, setForAll] = useState<NsfwTag[]>([]);
  const count = names.length;
  const toggleCurrent = (tag: NsfwTag) => setPerAttachment((all) => all.map((tags, i) => (i === index ? toggleTag(tags, tag) : tags)));
  return (
    <Dialog
      open
      title={t('composer.nsfw.title')}
      onClose={onCancel}
      actions={
        <>
          <Button onClick={onCancel}>{t('composer.nsfw.cancel')}</Button>
          <Button onClick={() => onSend([])}>{t('composer.nsfw.none')}</Button>
          <Button variant="primary" onClick={() => onSend(combinedTags(perAttachment))}>
            {t('composer.nsfw.withTags')}
          </Button>
        </>
      }
    >
      <p className={styles.dialogText}>{t('composer.nsfw.body')}</p>
      <div className={styles.stepper}>
        <Button size="small" aria-label={t('composer.nsfw.previousLabel')} disabled={index === 0} onClick={() => setIndex(index - 1)}>
          {t('composer.nsfw.previous')}
        </Button>
        <span className={styles.stepName} aria-live="polite">
          <span className={styles.fileName}>{names[index]}</span>
          <span className={styles.hint}>{t('composer.nsfw.position', { index: index + 1, count })}</span>
        </span>
        <Button size="small" aria-label={t('composer.nsfw.nextLabel')} disabled={index >= count - 1} onClick={() => setIndex(index + 1)}>
          {t('composer.nsfw.next')}
        </Button>
      </div>
      <TagBoxes chosen={perAttachment[index] ?? []} onToggle={toggleCurrent} group={names[index] ?? ''} />
      <fieldset className={styles.applyAll}>
        <legend>{t('composer.nsfw.applyAllTitle')}</legend>
        <TagBoxes chosen={forAll} onToggle={(tag) => setForAll(toggleTag(forAll, tag))} group={t('composer.nsfw.applyAllTitle')} />
        <Button size="small" onClick={() => onSend(combinedTags([forAll]))}>
          {t('composer.nsfw.applyAllSend')}
        </Button>
      </fieldset>
    </Dialog>
  );
}
