import { CheckCircle2, Fingerprint } from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useParams, useSearchParams } from 'react-router';
import { hostedFlowFail, hostedFlowOptions, hostedFlowVerify, type HostedFlowKind } from '../../api/endpoints/security';
import { errorText } from '../../api/httpClient';
import { passkeyAssertion, passkeyRegistration } from '../../session/webauthn';
import { Button } from '../../ui';
import { AuthLayout, FormError } from '../auth';
import { isCancellation } from './passkeyRegistration';

const TITLES: Record<HostedFlowKind, string> = {
  register: 'passkeys.hosted.registerTitle',
  'device-approval': 'passkeys.hosted.approvalTitle',
  'device-protection': 'passkeys.hosted.protectionTitle',
};

/**
 * The page a passkey window opens: it runs one ceremony for a flow the desktop client started,
 * proving itself with the flow's secret, and reports a failure back so the client stops waiting.
 */
export function HostedPasskeyPage({ kind }: { kind: HostedFlowKind }) {
  const { t } = useTranslation();
  const { flowId = '' } = useParams();
  const [params] = useSearchParams();
  const secret = params.get('secret') ?? '';
  const [state, setState] = useState<'idle' | 'running' | 'done'>('idle');
  const [error, setError] = useState<string | null>(flowId && secret ? null : t('passkeys.errors.missingInfo'));

  const run = async () => {
    setState('running');
    setError(null);
    try {
      const options = await hostedFlowOptions(kind, flowId, secret);
      const credential = kind === 'register' ? await passkeyRegistration(options) : await passkeyAssertion(options);
      await hostedFlowVerify(kind, flowId, secret, credential);
      setState('done');
      setTimeout(() => window.close(), 1_500);
    } catch (thrown) {
      const raw = errorText(thrown, thrown instanceof Error ? thrown.message : t('passkeys.errors.failed'));
      const message = isCancellation(raw) ? t('passkeys.errors.cancelled') : raw;
      setError(message);
      setState('idle');
      await hostedFlowFail(kind, flowId, secret, message).catch(() => undefined);
    }
  };

  const usable = Boolean(flowId && secret);
  return (
    <AuthLayout title={t(TITLES[kind])} subtitle={t('passkeys.hosted.body')} badge={state === 'done' ? <CheckCircle2 size={24} /> : <Fingerprint size={24} />}>
      {state === 'done' ? (
        <p role="status">{t('passkeys.hosted.done')}</p>
      ) : (
        <>
          <FormError message={error} />
          {usable && (
            <Button variant="primary" size="large" block disabled={state === 'running'} onClick={() => void run()} style={{ marginTop: 'var(--space-3)' }}>
              {t('passkeys.hosted.start')}
            </Button>
          )}
        </>
      )}
    </AuthLayout>
  );
}
