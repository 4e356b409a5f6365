import { MessageMarkup } from '../../markup';
import type { WelcomeRules } from '../board/boardTypes';
import styles from './Rules.module.css';

/** The realm's rules as numbered cards or as one Markdown text, each drawn like a message with links. */
export function RulesView({ serverUrl, board }: { serverUrl: string; board: WelcomeRules }) {
  if (board.rulesMode === 'markdown') {
    return <MessageMarkup className={styles.markdown} text={board.rulesMarkdown} allowLinks allowEmbeds={false} realmAddress={serverUrl} />;
  }
  return (
    <ol className={styles.list}>
      {board.rules.map((rule, index) => (
        <li key={rule.id} className={styles.rule}>
          <span className={styles.number} aria-hidden="true">{index + 1}</span>
          <MessageMarkup className={styles.content} text={rule.content} allowLinks allowEmbeds={false} realmAddress={serverUrl} />
        </li>
      ))}
    </ol>
  );
}
