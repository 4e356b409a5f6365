import { Sparkles } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { useAuthStore } from '../../stores/authStore';
import { AuthLayout, AuthTabs } from './AuthLayout';
import { useAuthScreenStore } from './authScreenStore';
import { CentralLoginForm } from './CentralLoginForm';
import { CentralRegisterForm } from './CentralRegisterForm';

/** Wrenhold Central: log in with a one-time code or passkey, or register with an authenticator app. */
export function CentralAuthScreen() {
  const { t } = useTranslation();
  const mode = useAuthScreenStore((state) => state.centralEntry) ?? 'sign-in';
  const setScreen = useAuthScreenStore((state) => state.set);
  const switchTab = (next: 'sign-in' | 'register') => {
    useAuthStore.getState().clearError();
    setScreen({ centralEntry: next, registered: false });
  };
  return (
    <AuthLayout
      title={t('auth.central.title')}
      subtitle={t('auth.central.subtitle')}
      badge={<Sparkles size={24} />}
      onBack={() => {
        useAuthStore.getState().clearError();
        useAuthStore.getState().clearCentralReg();
        setScreen({ centralEntry: null, joinAfterSignIn: null });
      }}
    >
      <AuthTabs
        label={t('auth.central.title')}
        value={mode}
        onChange={switchTab}
        tabs={[
          { id: 'sign-in', label: t('auth.central.logInTab') },
          { id: 'register', label: t('auth.central.registerTab') },
        ]}
      />
      {mode === 'sign-in' ? <CentralLoginForm /> : <CentralRegisterForm onRegistered={() => setScreen({ centralEntry: 'sign-in', registered: true })} />}
    </AuthLayout>
  );
}
