import { generateSecret, generateURI, verify } from 'otplib';
import QRCode from 'qrcode';

const ISSUER = 'Wrenhold';

export function newTotpSecret(): string {
  return generateSecret();
}

export async function enrolmentQrCode(username: string, secret: string): Promise<string> {
  const uri = generateURI({ issuer: ISSUER, label: username, secret });
  return QRCode.toDataURL(uri);
}

/**
 * Checks a 6-digit code against the secret, allowing one step of clock drift either way.
 * Codes of a step at or before `lastStep` are refused, so each code works only once.
 * Returns the step the code belongs to, or null.
 */
export async function checkTotp(secret: string, code: string, lastStep: number): Promise<number | null> {
  if (!/^\d{6}$/.test(code)) return null;
  try {
    const result = await verify({ secret, token: code, epochTolerance: 30, afterTimeStep: lastStep > 0 ? lastStep : undefined });
    return result.valid && 'timeStep' in result ? result.timeStep : null;
  } catch {
    return null;
  }
}
