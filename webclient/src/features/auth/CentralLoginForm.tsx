import { Fingerprint, KeyRound, User } from 'lucide-react';
import { useEffect, useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { centralLogin, centralPasskeyLogin, isCompleteAuthenticatorCode, passkeyLoginOptions, sanitizeAuthenticatorCode } from '../../session/centralAccount';
import { passkeyAssertion } from '../../session/webauthn';
import { useAuthStore } from '../../stores/authStore';
import { Button, TextField } from '../../ui';
import { authStyles as styles, FormError } from './AuthLayout';
import { useAuthScreenStore } from './authScreenStore';

const PASSKEY_LOOKUP_DELAY_MS = 500;

export function CentralLoginForm() {
  const { t } = useTranslation();
  const [username, setUsername] = useState('');
  const [code, setCode] = useState('');
  // The username whose account has a passkey, as last looked up.
  const [passkeyUser, setPasskeyUser] = useState<string | null>(null);
  const passkeyAvailable = passkeyUser !== null && passkeyUser === username.trim();
  const error = useAuthStore((state) => state.error);
  const loading = useAuthStore((state) => state.loading);
  const justRegistered = useAuthScreenStore((state) => state.registered);

  useEffect(() => {
    const name = username.trim();
    if (name === '') return undefined;
    let current = true;
    const timer = setTimeout(() => {
      void passkeyLoginOptions(name).then((options) => {
        if (current) setPasskeyUser(options !== null ? name : null);
      });
    }, PASSKEY_LOOKUP_DELAY_MS);
    return () => {
      current = false;
      clearTimeout(timer);
    };
  }, [username]);

  const edit = (apply: () => void) => {
    apply();
    if (useAuthStore.getState().error) useAuthStore.getState().clearError();
  };
  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (!isCompleteAuthenticatorCode(code) || username.trim() === '') return;
    void centralLogin(username.trim(), code);
  };

  return (
    <form className={styles.form} onSubmit={submit} noValidate>
      {justRegistered && <p className={styles.success}>{t('auth.central.registered')}</p>}
      <TextField
        label={t('auth.central.username')}
        autoComplete="username"
        spellCheck={false}
        value={username}
        leadingIcon={<User size={18} />}
        onChange={(event) => edit(() => setUsername(event.target.value))}
      />
      <TextField
        label={t('auth.central.code')}
        hint={t('auth.central.codeHint')}
        autoComplete="one-time-code"
        inputMode="text"
        spellCheck={false}
        value={code}
        leadingIcon={<KeyRound size={18} />}
        onChange={(event) => edit(() => setCode(sanitizeAuthenticatorCode(event.target.value)))}
      />
      <FormError message={error} />
      <Button type="submit" variant="primary" size="large" block disabled={loading || username.trim() === '' || !isCompleteAuthenticatorCode(code)}>
        {t('auth.central.logIn')}
      </Button>
      {passkeyAvailable && (
        <Button
          size="large"
          block
          disabled={loading}
          icon={<Fingerprint size={18} aria-hidden="true" />}
          onClick={() => void centralPasskeyLogin(username.trim(), passkeyAssertion)}
        >
          {t('auth.central.passkey')}
        </Button>
      )}
    </form>
  );
}
