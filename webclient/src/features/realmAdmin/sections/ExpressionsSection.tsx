import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, Dialog, settingsStyles } from '../../../ui';
import { ExpressionGroup } from '../expressions/ExpressionGroup';
import { EXPRESSION_TYPES, type Expression } from '../expressions/expressionTypes';
import { ExpressionUploadForm } from '../expressions/ExpressionUploadForm';
import { useExpressions } from '../expressions/useExpressions';
import type { RealmSettingsSectionProps } from '../sectionProps';

/** The realm's own emotes and stickers: the upload form and one group per kind. */
export function ExpressionsSection({ serverUrl }: RealmSettingsSectionProps) {
  const { t } = useTranslation();
  const { expressions, limits, error, reload, remove } = useExpressions({
    loadFailed: t('realmAdmin.expressions.loadFailed'),
    deleteFailed: t('realmAdmin.expressions.deleteFailed'),
  });
  const [deleting, setDeleting] = useState<Expression | null>(null);

  return (
    <div className={settingsStyles.section}>
      <h3 className={settingsStyles.heading}>{t('realmAdmin.expressions.heading')}</h3>
      <ExpressionUploadForm onUploaded={reload} />
      {error && <p className={settingsStyles.error} role="alert">{error}</p>}
      {expressions === null ? (
        <p className={settingsStyles.note}>{t('realmAdmin.expressions.loading')}</p>
      ) : (
        EXPRESSION_TYPES.map(({ type, limitKey }) => (
          <ExpressionGroup
            key={type}
            type={type}
            items={expressions.filter((expression) => expression.type === type)}
            limit={limits[limitKey]}
            serverUrl={serverUrl}
            onDelete={setDeleting}
          />
        ))
      )}
      <Dialog
        open={deleting !== null}
        role="alertdialog"
        title={t('realmAdmin.expressions.confirmTitle')}
        onClose={() => setDeleting(null)}
        actions={
          <>
            <Button variant="ghost" onClick={() => setDeleting(null)}>{t('realmAdmin.expressions.cancel')}</Button>
            <Button
              variant="danger"
              onClick={() => {
                const target = deleting;
                setDeleting(null);
                if (target) void remove(target.id);
              }}
            >
              {t('realmAdmin.expressions.delete')}
            </Button>
          </>
        }
      >
        {t('realmAdmin.expressions.confirmDelete')}
      </Dialog>
    </div>
  );
}
