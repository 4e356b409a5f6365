import { Mail } from 'lucide-react';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate, useParams } from 'react-router';
import { acceptCentralInvite, getCentralInvite, INVITE_CODE_PATTERN, type CentralInvite } from '../../api/endpoints/invites';
import { setServerUrl } from '../../session/localAccount';
import { bootSession } from '../../session/sessionBoot';
import { addServer } from '../../session/servers/joinRealm';
import { isCentralAccount, useAuthStore } from '../../stores/authStore';
import { Button } from '../../ui';
import { AuthLayout, CentralLoginForm, FormError } from '../auth';
import { inviteError } from './inviteErrors';
import styles from './InvitePage.module.css';

export const INVITE_REDIRECT_MS = 1_500;

type Phase = { kind: 'loading' } | { kind: 'ready'; invite: CentralInvite } | { kind: 'failed'; message: string } | { kind: 'joining'; invite: CentralInvite } | { kind: 'done'; invite: CentralInvite };

export default function InvitePage() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { code = '' } = useParams();
  const [phase, setPhase] = useState<Phase>(INVITE_CODE_PATTERN.test(code) ? { kind: 'loading' } : { kind: 'failed', message: t('invites.invalid') });
  const [booted, setBooted] = useState(false);
  const [acceptError, setAcceptError] = useState<string | null>(null);
  const central = useAuthStore(isCentralAccount);
  const authenticated = useAuthStore((state) => state.isAuthenticated);

  useEffect(() => {
    void bootSession().finally(() => setBooted(true));
  }, []);

  useEffect(() => {
    if (!INVITE_CODE_PATTERN.test(code)) return undefined;
    let current = true;
    getCentralInvite(code)
      .then((invite) => current && setPhase({ kind: 'ready', invite }))
      .catch((thrown: unknown) => {
        if (!current) return;
        const { key, text } = inviteError(thrown, 'loadFailed');
        setPhase({ kind: 'failed', message: text ?? t(`invites.${key}`) });
      });
    return () => {
      current = false;
    };
  }, [code, t]);

  const accept = async (invite: CentralInvite) => {
    setAcceptError(null);
    if (!central) {
      setPhase({ kind: 'done', invite });
      setTimeout(() => {
        void setServerUrl(invite.serverUrl);
        navigate('/app');
      }, INVITE_REDIRECT_MS);
      return;
    }
    setPhase({ kind: 'joining', invite });
    try {
      const { serverUrl } = await acceptCentralInvite(code);
      const joined = await addServer(serverUrl, { inviteCode: code });
      if (!joined.ok) {
        setAcceptError(joined.error);
        setPhase({ kind: 'ready', invite });
        return;
      }
      setPhase({ kind: 'done', invite });
      setTimeout(() => navigate('/app'), INVITE_REDIRECT_MS);
    } catch (thrown) {
      const { key, text } = inviteError(thrown, 'acceptFailed');
      setAcceptError(text ?? t(`invites.${key}`));
      setPhase({ kind: 'ready', invite });
    }
  };

  const invite = phase.kind === 'ready' || phase.kind === 'joining' || phase.kind === 'done' ? phase.invite : null;
  const name = invite?.serverName || invite?.serverUrl || '';
  return (
    <AuthLayout
      title={invite ? name : phase.kind === 'failed' ? phase.message : t('invites.loading')}
      eyebrow={invite ? t('invites.eyebrow') : undefined}
      badge={invite ? name.slice(0, 1).toUpperCase() : <Mail size={24} />}
      onBack={() => navigate('/app')}
    >
      {phase.kind === 'failed' && (
        <Button variant="primary" size="large" block onClick={() => navigate('/app')}>
          {t('invites.goHome')}
        </Button>
      )}
      {invite && (
        <div className={styles.body}>
          <p className={styles.meta}>{invite.serverUrl}</p>
          {phase.kind === 'done' ? (
            <p className={styles.success} role="status">{central ? t('invites.joined', { name }) : t('invites.opening', { name })}</p>
          ) : booted && !authenticated ? (
            <>
              <p className={styles.meta}>{t('invites.signInFirst')}</p>
              <CentralLoginForm />
            </>
          ) : (
            <>
              <FormError message={acceptError} />
              <Button variant="primary" size="large" block disabled={!booted || phase.kind === 'joining'} onClick={() => void accept(invite)}>
                {phase.kind === 'joining' ? t('invites.joining') : central ? t('invites.accept') : t('invites.openRealm', { name })}
              </Button>
            </>
          )}
        </div>
      )}
    </AuthLayout>
  );
}
