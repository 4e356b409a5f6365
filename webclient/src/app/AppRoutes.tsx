import { Suspense, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { Route, Routes } from 'react-router';
import { LoadFailureBoundary } from '../failure/LoadFailureBoundary';
import { InvitePage, WebAuthnDeviceApprovalPage, WebAuthnRegisterPage } from '../lazy/lazyModules';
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
      <Route path="/invite/:code" element={<Guarded label={t('routes.invite')}><InvitePage /></Guarded>} />
      <Route path="/webauthn/register/:flowId" element={<Guarded label={t('routes.passkeyRegistration')}><WebAuthnRegisterPage /></Guarded>} />
      <Route path="/webauthn/device-approval/:flowId" element={<Guarded label={t('routes.deviceApproval')}><WebAuthnDeviceApprovalPage /></Guarded>} />
      <Route path="/webauthn/device-protection/:flowId" element={<Guarded label={t('routes.deviceProtection')}><WebAuthnDeviceApprovalPage /></Guarded>} />
      <Route path="*" element={<Guarded label={t('routes.app')}><Application /></Guarded>} />
    </Routes>
  );
}
