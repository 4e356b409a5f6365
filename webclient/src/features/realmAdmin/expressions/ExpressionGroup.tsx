import { useTranslation } from 'react-i18next';
import { Button, settingsStyles } from '../../../ui';
import { expressionImageUrl, type Expression, type ExpressionType } from './expressionTypes';
import styles from './Expressions.module.css';

interface ExpressionGroupProps {
  type: ExpressionType;
  items: readonly Expression[];
  limit: number;
  serverUrl: string;
  onDelete: (expression: Expression) => void;
}

/** One kind of expression: its count against the limit, its images and their delete buttons. */
export function ExpressionGroup({ type, items, limit, serverUrl, onDelete }: ExpressionGroupProps) {
  const { t } = useTranslation();
  const label = t(`realmAdmin.expressions.labels.${type}`);
  const headingId = `expressions-${type}`;
  return (
    <section className={styles.group} aria-labelledby={headingId}>
      <h4 id={headingId} className={styles.groupHeading}>
        {label}
        <span className={styles.count}>{`${items.length}/${limit}`}</span>
      </h4>
      {items.length === 0 ? (
        <p className={settingsStyles.note}>{t('realmAdmin.expressions.empty', { type: label.toLowerCase() })}</p>
      ) : (
        <ul className={styles.grid}>
          {items.map((expression) => (
            <li key={expression.id} className={styles.item}>
              <img className={styles.image} src={expressionImageUrl(expression, serverUrl)} alt={expression.name} loading="lazy" />
              <span className={styles.name} title={expression.name}>{expression.name}</span>
              <Button size="small" variant="danger" aria-label={t('realmAdmin.expressions.deleteNamed', { name: expression.name })} onClick={() => onDelete(expression)}>
                {t('realmAdmin.expressions.delete')}
              </Button>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
