import { Plus, Trash2 } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button, IconButton, settingsStyles } from '../../../ui';
import { ReorderHandle } from './ReorderHandle';
import { useDragReorder } from './useDragReorder';
import type { WelcomeEditor } from './useWelcomeEditor';
import styles from './WelcomeEditor.module.css';

/** "Server Rules": numbered rules or one Markdown text, saved together with "Save Rules". */
export function RulesEditor({ editor }: { editor: WelcomeEditor }) {
  const { t } = useTranslation();
  const { rules } = editor;
  const drag = useDragReorder(editor.moveRule, rules.rules.length);
  const markdown = rules.rulesMode === 'markdown';

  return (
    <section className={settingsStyles.card} aria-labelledby="welcome-rules-heading">
      <div className={settingsStyles.header}>
        <h4 id="welcome-rules-heading" className={settingsStyles.subheading}>{t('welcome.editor.rulesTitle')}</h4>
        <div className={styles.segmented} role="group" aria-label={t('welcome.editor.rulesMode')}>
          <button type="button" aria-pressed={!markdown} onClick={() => editor.setRulesMode('structured')}>{t('welcome.editor.structured')}</button>
          <button type="button" aria-pressed={markdown} onClick={() => editor.setRulesMode('markdown')}>{t('welcome.editor.markdown')}</button>
        </div>
      </div>
      {markdown ? (
        <textarea
          className={settingsStyles.source}
          rows={10}
          aria-label={t('welcome.editor.rulesMarkdown')}
          value={rules.rulesMarkdown}
          onChange={(event) => editor.setRulesMarkdown(event.target.value)}
        />
      ) : (
        <>
          <ol className={settingsStyles.list}>
            {rules.rules.map((rule, index) => (
              <li key={rule.id} className={styles.ruleRow} data-drop-target={drag.over === index || undefined} {...drag.itemProps(index)}>
                <ReorderHandle label={t('welcome.editor.moveRule', { number: index + 1 })} {...drag.handleProps(index)} />
                <span className={styles.number}>{index + 1}</span>
                <input
                  className={styles.input}
                  aria-label={t('welcome.editor.ruleText', { number: index + 1 })}
                  placeholder={t('welcome.editor.rulePlaceholder')}
                  maxLength={2000}
                  value={rule.content}
                  onChange={(event) => editor.editRule(rule.id, event.target.value)}
                />
                <IconButton size="small" label={t('welcome.editor.deleteRule', { number: index + 1 })} icon={<Trash2 size={16} />} onClick={() => editor.removeRule(rule.id)} />
              </li>
            ))}
          </ol>
          <div>
            <Button size="small" icon={<Plus size={14} aria-hidden="true" />} onClick={editor.addRule}>{t('welcome.editor.addRule')}</Button>
          </div>
        </>
      )}
      <div>
        <Button variant="primary" onClick={() => void editor.saveRules()}>{t('welcome.editor.saveRules')}</Button>
      </div>
    </section>
  );
}
