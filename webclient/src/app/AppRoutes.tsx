import { Suspense, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { Route, Routes } from 'react-router';
import { LoadFailureBoundary } from '../failure/LoadFailureBoundary';
import { FEATURE_ROUTES } from '../features/registry';
import { Application } from './Application';
import { LoadingScreen } from './LoadingScreen';

function Guarded({ label, children }: { label: string; children: ReactNode }) {
  return (
    <LoadFailureBoundary label={label}>
      <Suspense fallback={<LoadingScreen />}>{children}</Suspense>
    </LoadFailureBoundary>
  );
}

export function AppRoutes() {
  const { t } = useTranslation();
  return (
    <Routes>
      {FEATURE_ROUTES.map(({ path, labelKey, page: Page }) => (
        <Route key={path} path={path} element={<Guarded label={t(labelKey)}><Page /></Guarded>} />
      ))}
      <Route path="*" element={<Guarded label={t('routes.app')}><Application /></Guarded>} />
    </Routes>
  );
}
