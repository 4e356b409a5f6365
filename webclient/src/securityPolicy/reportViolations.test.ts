import { afterEach, describe, expect, it, vi } from 'vitest';
import { installDesktopBridgeForTest, removeDesktopBridgeForTest } from '../bridge/desktopBridge';
import { reportPolicyViolations } from './reportViolations';

// jsdom has no SecurityPolicyViolationEvent; an event with its fields stands in.
function violation(fields: Partial<SecurityPolicyViolationEvent>): Event {
  return Object.assign(new Event('securitypolicyviolation'), {
    effectiveDirective: 'script-src-elem',
    blockedURI: 'inline',
    sourceFile: '',
    lineNumber: 0,
    columnNumber: 0,
    sample: '',
    disposition: 'enforce',
    ...fields,
  });
}

describe('content security policy violations', () => {
  afterEach(() => removeDesktopBridgeForTest());

  it.each([
    ['an inline script', { blockedURI: 'inline', sample: 'alert(1)' }, 'inline'],
    ['a script of another origin, without its query', { blockedURI: 'https://evil.example/x.js?token=abc#f' }, 'https://evil.example/x.js'],
    ['a javascript: URL', { effectiveDirective: 'script-src-elem', blockedURI: 'inline', sample: 'javascript:alert(1)' }, 'inline'],
    ['an eval', { effectiveDirective: 'script-src', blockedURI: 'eval' }, 'eval'],
  ])('logs %s to the client debug log', (_name, fields, blocked) => {
    const clientDebugLog = vi.fn(async () => null);
    installDesktopBridgeForTest({ clientDebugLog });
    const stop = reportPolicyViolations();
    document.dispatchEvent(violation({ ...fields, sourceFile: 'wrenhold://app/assets/index.js?v=1' }));
    stop();

    expect(clientDebugLog).toHaveBeenCalledTimes(1);
    const [entry] = clientDebugLog.mock.calls[0] as unknown as [Record<string, unknown>];
    expect(entry).toMatchObject({ level: 'warn', scope: 'security-policy' });
    expect(entry.details).toMatchObject({ blocked, source: 'wrenhold://app/assets/index.js', disposition: 'enforce' });
    expect(typeof entry.at).toBe('number');
  });

  it('stops logging once stopped, and is quiet without the bridge', () => {
    const clientDebugLog = vi.fn(async () => null);
    installDesktopBridgeForTest({ clientDebugLog });
    reportPolicyViolations()();
    document.dispatchEvent(violation({}));
    expect(clientDebugLog).not.toHaveBeenCalled();

    removeDesktopBridgeForTest();
    const stop = reportPolicyViolations();
    expect(() => document.dispatchEvent(violation({}))).not.toThrow();
    stop();
  });
});
