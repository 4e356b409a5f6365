import { Lock, ServerCrash, ShieldCheck, User } from 'lucide-react';
import { useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { checkLocalRegistration, leaveRealmChoice, localLogin, localRegister, setServerUrl } from '../../session/localAccount';
import { sessionText } from '../../session/sessionText';
import { useAuthStore } from '../../stores/authStore';
import { Button, TextField } from '../../ui';
import { AuthLayout, AuthTabs, authStyles as styles, FormError } from './AuthLayout';
import { useAuthScreenStore } from './authScreenStore';

type RealmMode = 'decentral_only' | 'central_only' | 'mixed';

const realmMode = (info: Record<string, unknown> | null): RealmMode =>
  info?.mode === 'decentral_only' || info?.mode === 'central_only' ? info.mode : 'mixed';

function RealmBadge({ name, icon }: { name: string; icon: string | null }) {
  return icon ? <img src={icon} alt="" /> : <>{name.slice(0, 1).toUpperCase() || '#'}</>;
}

/** A chosen realm server: its local accounts, or the way to Wrenhold Central for central-only realms. */
export function RealmSignInScreen() {
  const { t } = useTranslation();
  const serverUrl = useAuthStore((state) => state.serverUrl) ?? '';
  const info = useAuthStore((state) => state.serverInfo);
  const loading = useAuthStore((state) => state.loading);
  const error = useAuthStore((state) => state.error);

  if (!info) {
    return (
      <AuthLayout title={loading ? t('auth.realm.connecting', { url: serverUrl }) : t('auth.realm.unreachableTitle')} subtitle={serverUrl} badge={<ServerCrash size={24} />} onBack={leaveRealmChoice}>
        {!loading && (
          <div className={styles.form}>
            <FormError message={error} />
            <div className={styles.actions}>
              <Button onClick={leaveRealmChoice}>{t('auth.realm.chooseAnother')}</Button>
              <Button variant="primary" onClick={() => void setServerUrl(serverUrl)}>{t('auth.realm.tryAgain')}</Button>
            </div>
          </div>
        )}
      </AuthLayout>
    );
  }

  const name = typeof info.name === 'string' && info.name !== '' ? info.name : serverUrl;
  const icon = typeof info.serverIcon === 'string' && info.serverIcon !== '' ? (info.serverIcon.startsWith('http') ? info.serverIcon : `${serverUrl}${info.serverIcon}`) : null;
  const description = typeof info.description === 'string' && info.description !== '' ? info.description : serverUrl;
  return (
    <AuthLayout title={name} subtitle={description} badge={<RealmBadge name={name} icon={icon} />} onBack={leaveRealmChoice}>
      <RealmForms mode={realmMode(info)} registrationOpen={info.registrationOpen === true} />
    </AuthLayout>
  );
}

function RealmForms({ mode, registrationOpen }: { mode: RealmMode; registrationOpen: boolean }) {
  const { t } = useTranslation();
  const [kind, setKind] = useState<'local' | 'central'>(mode === 'central_only' ? 'central' : 'local');
  const showKindSwitch = mode === 'mixed';
  return (
    <>
      {showKindSwitch && (
        <AuthTabs
          label={t('auth.realm.accountKind')}
          value={kind}
          onChange={(next) => {
            useAuthStore.getState().clearError();
            setKind(next);
          }}
          tabs={[
            { id: 'local', label: t('auth.realm.localAccount') },
            { id: 'central', label: t('auth.realm.centralAccount') },
          ]}
        />
      )}
      {kind === 'local' && mode !== 'central_only' ? <LocalAccountForms registrationOpen={registrationOpen} /> : <CentralChoice centralOnly={mode === 'central_only'} />}
    </>
  );
}

function CentralChoice({ centralOnly }: { centralOnly: boolean }) {
  const { t } = useTranslation();
  const serverUrl = useAuthStore((state) => state.serverUrl);
  const setScreen = useAuthScreenStore((state) => state.set);
  return (
    <div className={styles.form}>
      <p className={styles.note}>{centralOnly ? `${t('auth.realm.centralOnlyNote')} ${t('auth.realm.centralHint')}` : t('auth.realm.centralHint')}</p>
      <Button
        variant="primary"
        size="large"
        block
        icon={<ShieldCheck size={18} aria-hidden="true" />}
        onClick={() => {
          useAuthStore.getState().clearError();
          setScreen({ centralEntry: 'sign-in', joinAfterSignIn: serverUrl });
        }}
      >
        {t('auth.realm.useCentral')}
      </Button>
    </div>
  );
}

function LocalAccountForms({ registrationOpen }: { registrationOpen: boolean }) {
  const { t } = useTranslation();
  const [tab, setTab] = useState<'login' | 'register'>('login');
  const [username, setUsername] = useState('');
  const [password, setPassword] = useState('');
  const [confirmation, setConfirmation] = useState('');
  const [checkError, setCheckError] = useState<string | null>(null);
  const error = useAuthStore((state) => state.error);
  const loading = useAuthStore((state) => state.loading);

  const edit = (apply: () => void) => {
    apply();
    setCheckError(null);
    if (useAuthStore.getState().error) useAuthStore.getState().clearError();
  };
  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (tab === 'login') {
      if (username.trim() !== '' && password !== '') void localLogin(username.trim(), password);
      return;
    }
    const problem = checkLocalRegistration(username.trim(), password, confirmation);
    if (problem) {
      setCheckError(sessionText(problem));
      return;
    }
    void localRegister(username.trim(), password);
  };

  return (
    <>
      {registrationOpen && (
        <AuthTabs
          label={t('auth.realm.localAccount')}
          value={tab}
          onChange={(next) => edit(() => setTab(next))}
          tabs={[
            { id: 'login', label: t('auth.realm.logInTab') },
            { id: 'register', label: t('auth.realm.registerTab') },
          ]}
        />
      )}
      <form className={styles.form} onSubmit={submit} noValidate>
        <TextField
          label={t('auth.realm.username')}
          autoComplete="username"
          spellCheck={false}
          value={username}
          leadingIcon={<User size={18} />}
          onChange={(event) => edit(() => setUsername(event.target.value))}
        />
        <TextField
          label={t('auth.realm.password')}
          type="password"
          autoComplete={tab === 'login' ? 'current-password' : 'new-password'}
          value={password}
          leadingIcon={<Lock size={18} />}
          onChange={(event) => edit(() => setPassword(event.target.value))}
        />
        {tab === 'register' && (
          <TextField
            label={t('auth.realm.confirmPassword')}
            type="password"
            autoComplete="new-password"
            value={confirmation}
            leadingIcon={<Lock size={18} />}
            onChange={(event) => edit(() => setConfirmation(event.target.value))}
          />
        )}
        <FormError message={checkError ?? error} />
        <Button type="submit" variant="primary" size="large" block disabled={loading}>
          {tab === 'login' ? t('auth.realm.logIn') : t('auth.realm.register')}
        </Button>
        {!registrationOpen && <p className={styles.note}>{t('auth.realm.registrationClosed')}</p>}
      </form>
    </>
  );
}
