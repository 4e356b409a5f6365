// The server list leaves this device only encrypted: AES-GCM under SHA-256 of the sync key.

// Spreading a whole list into one call overflows the call stack past ~100 KB: encode in slices.
const BASE64_SLICE = 0x8000;
export function toBase64(bytes: Uint8Array): string {
  let binary = '';
  for (let start = 0; start < bytes.length; start += BASE64_SLICE) {
    binary += String.fromCharCode(...bytes.subarray(start, start + BASE64_SLICE));
  }
  return btoa(binary);
}
const fromBase64 = (text: string) => Uint8Array.from(atob(text), (char) => char.charCodeAt(0));

async function listKey(syncKey: string): Promise<CryptoKey> {
  const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode(syncKey));
  return crypto.subtle.importKey('raw', digest, 'AES-GCM', false, ['encrypt', 'decrypt']);
}

export interface EncryptedList {
  payload: string;
  iv: string;
}

export async function encryptServerList(value: unknown, syncKey: string): Promise<EncryptedList> {
  const iv = crypto.getRandomValues(new Uint8Array(12));
  const plaintext = new TextEncoder().encode(JSON.stringify(value));
  const ciphertext = new Uint8Array(await crypto.subtle.encrypt({ name: 'AES-GCM', iv }, await listKey(syncKey), plaintext));
  return { payload: toBase64(ciphertext), iv: toBase64(iv) };
}

/** The decrypted JSON value; throws when the key, the IV or the data do not fit. */
export async function decryptServerList(list: EncryptedList, syncKey: string): Promise<unknown> {
  const plaintext = await crypto.subtle.decrypt({ name: 'AES-GCM', iv: fromBase64(list.iv) }, await listKey(syncKey), fromBase64(list.payload));
  return JSON.parse(new TextDecoder().decode(plaintext));
}
