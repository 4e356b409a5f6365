import { Trash2 } from 'lucide-react';
import { useId, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, IconButton } from '../../../ui';
import type { PersonalExpression } from '../model/listing';
import type { PersonalType } from '../model/names';
import type { PersonalExpressionsState } from '../usePersonalExpressions';
import styles from './EmoteSettings.module.css';

const ACCEPTED = 'image/png,image/apng,image/jpeg,image/webp,image/gif,.png,.apng,.jpg,.jpeg,.webp,.gif';

function Counter({ type, state, central }: { type: PersonalType; state: PersonalExpressionsState; central: boolean }) {
  const { t } = useTranslation();
  const input = useRef<HTMLInputElement>(null);
  const count = state.listing.counts[type];
  const limit = state.listing.limits[type];
  return (
    <div className={styles.counter}>
      <span>{t(type === 'emotes' ? 'personalExpressions.counterEmotes' : 'personalExpressions.counterStickers', { count, limit })}</span>
      <Button
        size="small"
        aria-label={t(type === 'emotes' ? 'personalExpressions.addEmote' : 'personalExpressions.addSticker')}
        disabled={!central || state.uploading[type]}
        onClick={() => input.current?.click()}
      >
        {state.uploading[type] ? t('personalExpressions.uploading') : t('personalExpressions.addButton')}
      </Button>
      <input
        ref={input}
        type="file"
        accept={ACCEPTED}
        hidden
        tabIndex={-1}
        data-testid={`upload-${type}`}
        onChange={(event) => {
          const file = event.target.files?.[0];
          event.target.value = '';
          if (file) void state.upload(type, file);
        }}
      />
    </div>
  );
}

function ExpressionRow({ item, state }: { item: PersonalExpression; state: PersonalExpressionsState }) {
  const { t } = useTranslation();
  const id = useId();
  const [draft, setDraft] = useState(item.name);
  const [error, setError] = useState<string | null>(null);
  const commit = async () => {
    const problem = await state.rename(item.id, item.name, draft);
    setError(problem);
    if (!problem) setDraft((typed) => (typed.trim() === '' ? item.name : typed));
  };
  return (
    <li className={styles.row}>
      {item.url ? <img src={item.url} alt="" className={styles.rowImage} /> : <span className={styles.rowImage} />}
      <div className={styles.rowName}>
        <input
          id={id}
          className={styles.nameInput}
          value={draft}
          aria-label={t('personalExpressions.nameOf', { name: item.name })}
          aria-invalid={error ? true : undefined}
          aria-describedby={error ? `${id}-error` : undefined}
          onChange={(event) => setDraft(event.target.value)}
          onBlur={() => void commit()}
          onKeyDown={(event) => {
            if (event.key === 'Enter') void commit();
            if (event.key === 'Escape') {
              setDraft(item.name);
              setError(null);
            }
          }}
        />
        {error && (
          <span id={`${id}-error`} role="alert" className={styles.error}>
            {error}
          </span>
        )}
      </div>
      <IconButton
        label={t('personalExpressions.deleteNamed', { name: item.name })}
        icon={<Trash2 size={16} />}
        variant="danger"
        size="small"
        onClick={async () => setError(await state.remove(item.id))}
      />
    </li>
  );
}

function ExpressionList({ title, empty, items, state }: { title: string; empty: string; items: PersonalExpression[]; state: PersonalExpressionsState }) {
  return (
    <div>
      <h4 className={styles.subtitle}>{title}</h4>
      {items.length === 0 ? (
        <p className={styles.hint}>{empty}</p>
      ) : (
        <ul className={styles.list}>
          {items.map((item) => (
            // The row starts over when the service renames it, so the field shows the stored name.
            <ExpressionRow key={`${item.id} ${item.name}`} item={item} state={state} />
          ))}
        </ul>
      )}
    </div>
  );
}

/** Personal emotes and stickers: the rules, the counters with their upload buttons, and the lists. */
export function PersonalSection({ state, central, centralId }: { state: PersonalExpressionsState; central: boolean; centralId: string | null }) {
  const { t } = useTranslation();
  const id = useId();
  return (
    <section className={styles.section} aria-labelledby={`${id}-title`}>
      <h3 id={`${id}-title`} className={styles.title}>{t('personalExpressions.personalTitle')}</h3>
      <p className={styles.hint}>{t('personalExpressions.personalIntro')}</p>
      <p className={styles.hint}>{t('personalExpressions.personalNeedsServers')}</p>
      {centralId && (
        <p className={styles.hint}>
          {t('personalExpressions.formatExample')} <code className={styles.code}>{`:angel:${centralId}:`}</code>
        </p>
      )}
      {!central && (
        <p className={styles.notice} role="note">
          {t('personalExpressions.needsCentral')}
        </p>
      )}
      {state.listError && (
        <p className={styles.error} role="alert">
          {state.listError}
        </p>
      )}
      {state.loading ? (
        <p className={styles.hint}>{t('personalExpressions.loadingLimits')}</p>
      ) : (
        <div className={styles.counters}>
          <Counter type="emotes" state={state} central={central} />
          <Counter type="stickers" state={state} central={central} />
        </div>
      )}
      {state.uploadError && (
        <p className={styles.error} role="alert">
          {state.uploadError}
        </p>
      )}
      {central && !state.loading && !state.listError && (
        <>
          <ExpressionList title={t('personalExpressions.yourEmotes')} empty={t('personalExpressions.noEmotes')} items={state.listing.emotes} state={state} />
          <ExpressionList title={t('personalExpressions.yourStickers')} empty={t('personalExpressions.noStickers')} items={state.listing.stickers} state={state} />
        </>
      )}
    </section>
  );
}
