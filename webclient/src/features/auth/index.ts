import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';
import { SessionMount } from './SessionMount';

export { CentralAuthScreen } from './CentralAuthScreen';
export { RealmSignInScreen } from './RealmSignInScreen';
export { useAuthScreenStore } from './authScreenStore';
export { AuthLayout, FormError } from './AuthLayout';
export { CentralLoginForm } from './CentralLoginForm';

export const authArea = defineFeatureArea({ id: 'auth', texts: { en, es }, mounts: [SessionMount] });
