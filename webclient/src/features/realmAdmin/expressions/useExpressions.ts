import { useCallback, useEffect, useState } from 'react';
import { deleteExpression, expressionLimits, listExpressions } from '../../../api/endpoints/realmFeatures';
import { errorText } from '../../../api/httpClient';
import { readLimits, type Expression, type ExpressionLimits } from './expressionTypes';

type LoadResult = { ok: true; expressions: Expression[]; limits: ExpressionLimits } | { ok: false; thrown: unknown };

async function fetchExpressions(): Promise<LoadResult> {
  try {
    const [list, limitData] = await Promise.all([listExpressions(), expressionLimits().catch(() => null)]);
    return { ok: true, expressions: Array.isArray(list) ? (list as unknown as Expression[]) : [], limits: readLimits(limitData) };
  } catch (thrown) {
    return { ok: false, thrown };
  }
}

/** The realm's expressions and limits, reloaded on demand. */
export function useExpressions(texts: { loadFailed: string; deleteFailed: string }) {
  const [expressions, setExpressions] = useState<Expression[] | null>(null);
  const [limits, setLimits] = useState<ExpressionLimits>(() => readLimits(null));
  const [error, setError] = useState<string | null>(null);

  const apply = useCallback(
    (result: LoadResult) => {
      if (result.ok) {
        setExpressions(result.expressions);
        setLimits(result.limits);
        setError(null);
      } else {
        setExpressions((current) => current ?? []);
        setError(errorText(result.thrown, texts.loadFailed));
      }
    },
    [texts.loadFailed],
  );

  useEffect(() => {
    let live = true;
    void fetchExpressions().then((result) => live && apply(result));
    return () => {
      live = false;
    };
  }, [apply]);

  const reload = useCallback(async () => apply(await fetchExpressions()), [apply]);

  const remove = async (id: Expression['id']) => {
    try {
      await deleteExpression(id);
      setExpressions((current) => (current ?? []).filter((expression) => expression.id !== id));
      setError(null);
    } catch (thrown) {
      setError(errorText(thrown, texts.deleteFailed));
    }
  };

  return { expressions, limits, error, reload, remove };
}
