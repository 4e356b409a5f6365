// Passkey ceremonies in this page; the library is loaded when a ceremony is first needed.

export async function passkeyAssertion(options: Record<string, unknown>): Promise<unknown> {
  const { startAuthentication } = await import('@simplewebauthn/browser');
  return startAuthentication({ optionsJSON: options as never });
}

export async function passkeyRegistration(options: Record<string, unknown>): Promise<unknown> {
  const { startRegistration } = await import('@simplewebauthn/browser');
  return startRegistration({ optionsJSON: options as never });
}

/** Whether this page can run passkey ceremonies itself: https, or http on localhost. */
export function canUsePasskeysHere(location: Pick<Location, 'protocol' | 'hostname'> = window.location): boolean {
  return location.protocol === 'https:' || (location.protocol === 'http:' && location.hostname === 'localhost');
}
