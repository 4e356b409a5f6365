// Central accounts for the browser tests: made through the central service's API (faster than
// the registration screens, which centralAccount.test.mjs covers) and signed in through the client.
import { awayFromStepEdge, totpCode } from './realmServer.mjs';

const STEP_MS = 30_000;

/** A central account made through the service's API; its authenticator secret is returned. */
export async function registerCentral(centralUrl, username) {
  const call = async (path, body) => {
    const response = await fetch(centralUrl + path, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body), signal: AbortSignal.timeout(10_000) });
    const answer = await response.json();
    if (!response.ok) throw new Error(`${path}: ${response.status} ${JSON.stringify(answer)}`);
    return answer;
  };
  const { pendingId, manualCode } = await call('/api/register/start', { username });
  await awayFromStepEdge();
  // The previous step's code: sign-in then takes the current one (each code works once).
  await call('/api/register/confirm', { pendingId, totpCode: await totpCode(manualCode, Date.now() - STEP_MS) });
  return manualCode;
}

/** Signs `page` in as a central account through the client's own screens and waits for its home. */
export async function signInCentral(page, siteUrl, username, secret) {
  await page.goto(siteUrl);
  await page.getByRole('button', { name: 'Sign in', exact: true }).click();
  await page.getByRole('tab', { name: 'Log In', selected: true }).waitFor();
  await page.getByLabel('Username').fill(username);
  await awayFromStepEdge();
  await page.getByLabel('Authenticator code').fill(await totpCode(secret));
  await page.getByRole('button', { name: 'Log In', exact: true }).click();
  await page.getByRole('heading', { name: `Welcome back, ${username}` }).waitFor();
}
