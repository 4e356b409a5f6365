import { callBridgeQuietly } from '../bridge/desktopBridge';

// Only where it came from, never its query or fragment: the client debug log travels in
// field reports, and a blocked address may carry more than its origin and path.
function withoutQueryOrFragment(address: string): string {
  if (!address || !/^[a-z][a-z0-9+.-]*:\/\//i.test(address)) return address;
  try {
    const url = new URL(address);
    return `${url.origin === 'null' ? `${url.protocol}//${url.host}` : url.origin}${url.pathname}`;
  } catch {
    return address;
  }
}

/** A violation as one client debug log entry. */
export function violationEntry(event: SecurityPolicyViolationEvent, now: number = Date.now()) {
  return {
    at: now,
    level: 'warn',
    scope: 'security-policy',
    message: `Blocked by the content security policy: ${event.effectiveDirective}`,
    details: {
      directive: event.effectiveDirective,
      blocked: withoutQueryOrFragment(event.blockedURI),
      source: withoutQueryOrFragment(event.sourceFile),
      line: event.lineNumber,
      column: event.columnNumber,
      sample: event.sample,
      disposition: event.disposition,
    },
  };
}

/**
 * Sends every content security policy violation of the page to the client debug log, so a
 * field report shows what the policy stopped. Returns the function that stops it.
 */
export function reportPolicyViolations(target: Pick<Document, 'addEventListener' | 'removeEventListener'> = document): () => void {
  const onViolation = (event: SecurityPolicyViolationEvent) => {
    void callBridgeQuietly('clientDebugLog', violationEntry(event));
  };
  target.addEventListener('securitypolicyviolation', onViolation);
  return () => target.removeEventListener('securitypolicyviolation', onViolation);
}
