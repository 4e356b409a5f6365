import { lazy, Suspense, useEffect, useState, type FormEvent } from 'react';
import { KeyRound, User } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { centralRegisterConfirm, centralRegisterStart, fetchCaptchaConfig, type CaptchaConfig } from '../../session/centralAccount';
import { useAuthStore } from '../../stores/authStore';
import { Button, TextField } from '../../ui';
import { authStyles as styles, FormError } from './AuthLayout';

const HCaptcha = lazy(() => import('@hcaptcha/react-hcaptcha'));

export function CentralRegisterForm({ onRegistered }: { onRegistered: () => void }) {
  const pending = useAuthStore((state) => state.centralRegPending);
  return pending ? <ConfirmStep qrCode={pending.qrCode} manualCode={pending.manualCode} onRegistered={onRegistered} /> : <StartStep />;
}

const clearErrorOnEdit = () => {
  if (useAuthStore.getState().error) useAuthStore.getState().clearError();
};

function StartStep() {
  const { t } = useTranslation();
  const [username, setUsername] = useState('');
  const [captcha, setCaptcha] = useState<CaptchaConfig | null>(null);
  const [captchaToken, setCaptchaToken] = useState<string | null>(null);
  const error = useAuthStore((state) => state.error);
  const loading = useAuthStore((state) => state.loading);

  useEffect(() => {
    let current = true;
    void fetchCaptchaConfig().then((config) => current && setCaptcha(config));
    return () => {
      current = false;
    };
  }, []);

  const needsCaptcha = captcha?.enabled === true;
  const ready = captcha !== null && username.trim() !== '' && (!needsCaptcha || captchaToken !== null);
  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (ready) void centralRegisterStart(username.trim(), captchaToken);
  };

  return (
    <form className={styles.form} onSubmit={submit} noValidate>
      <TextField
        label={t('auth.central.username')}
        autoComplete="username"
        spellCheck={false}
        value={username}
        leadingIcon={<User size={18} />}
        onChange={(event) => {
          setUsername(event.target.value);
          clearErrorOnEdit();
        }}
      />
      {needsCaptcha && (
        <div className={styles.captcha}>
          <Suspense fallback={null}>
            <HCaptcha sitekey={captcha.siteKey} theme="dark" onVerify={(token: string) => setCaptchaToken(token)} onExpire={() => setCaptchaToken(null)} />
          </Suspense>
        </div>
      )}
      {needsCaptcha && !captchaToken && username.trim() !== '' && <p className={styles.note}>{t('auth.central.captchaRequired')}</p>}
      <FormError message={error} />
      <Button type="submit" variant="primary" size="large" block disabled={loading || !ready}>
        {t('auth.central.continue')}
      </Button>
    </form>
  );
}

function ConfirmStep({ qrCode, manualCode, onRegistered }: { qrCode: string; manualCode: string; onRegistered: () => void }) {
  const { t } = useTranslation();
  const [code, setCode] = useState('');
  const error = useAuthStore((state) => state.error);
  const loading = useAuthStore((state) => state.loading);
  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (code.length === 6 && (await centralRegisterConfirm(code))) onRegistered();
  };
  return (
    <form className={styles.form} onSubmit={submit} noValidate>
      <div>
        <h2 className={styles.stepTitle}>{t('auth.central.scanTitle')}</h2>
        <p className={styles.note}>{t('auth.central.scanBody')}</p>
      </div>
      <img className={styles.qr} src={qrCode} alt={t('auth.central.qrAlt')} />
      <details className={styles.manual}>
        <summary>{t('auth.central.manualCode')}</summary>
        <code>{manualCode}</code>
      </details>
      <TextField
        label={t('auth.central.confirmCode')}
        autoComplete="one-time-code"
        inputMode="numeric"
        value={code}
        leadingIcon={<KeyRound size={18} />}
        onChange={(event) => {
          setCode(event.target.value.replace(/\D/g, '').slice(0, 6));
          clearErrorOnEdit();
        }}
      />
      <FormError message={error} />
      <div className={styles.actions}>
        <Button onClick={() => useAuthStore.getState().clearCentralReg()}>{t('auth.central.startOver')}</Button>
        <Button type="submit" variant="primary" disabled={loading || code.length !== 6}>
          {t('auth.central.confirm')}
        </Button>
      </div>
    </form>
  );
}
