import { lazy } from 'react';
import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';

const WebAuthnDeviceApprovalPage = lazy(() => import('./WebAuthnDeviceApprovalPage'));

export const passkeysArea = defineFeatureArea({
  id: 'passkeys',
  texts: { en, es },
  settingsPages: [{ id: 'security', page: lazy(() => import('./settings/PasskeySettings').then((module) => ({ default: module.PasskeySettings }))) }],
  routes: [
    { path: '/webauthn/register/:flowId', labelKey: 'passkeys.registrationRouteLabel', page: lazy(() => import('./WebAuthnRegisterPage')) },
    { path: '/webauthn/device-approval/:flowId', labelKey: 'passkeys.deviceApprovalRouteLabel', page: WebAuthnDeviceApprovalPage },
    { path: '/webauthn/device-protection/:flowId', labelKey: 'passkeys.deviceProtectionRouteLabel', page: WebAuthnDeviceApprovalPage },
  ],
});
