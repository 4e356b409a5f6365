import { generateKeyPairSync, createPrivateKey, createPublicKey, randomUUID, sign, KeyObject } from 'node:crypto';
import { rmSync } from 'node:fs';
import { join } from 'node:path';
import { loadOrCreateSecretFile } from '../shared/secret-files.js';
import { keyFingerprint, SignedStatement } from '../shared/signed-statement.js';

/** The realm's stable identity: an instance id and an Ed25519 key pair kept in the data folder. */
export interface RealmIdentity {
  realmInstanceId: string;
  publicKey: string;
  fingerprint: string;
  signStatement(statement: Record<string, unknown>): SignedStatement;
}

/**
 * `WRENHOLD_REALM_NEW_IDENTITY=1` makes the realm start with a new instance id and key, as a
 * reinstalled realm at the same address would: clients that approved the old identity see it change.
 */
export function wantsNewIdentity(env: NodeJS.ProcessEnv = process.env): boolean {
  return ['1', 'on', 'yes', 'true'].includes((env.WRENHOLD_REALM_NEW_IDENTITY ?? '').toLowerCase());
}

export function loadRealmIdentity(dataDir: string, renew: boolean = wantsNewIdentity()): RealmIdentity {
  const file = join(dataDir, 'realm-identity.json');
  if (renew) rmSync(file, { force: true });
  const keyFile = loadOrCreateSecretFile(file, () => {
    const { privateKey } = generateKeyPairSync('ed25519');
    return JSON.stringify({
      realmInstanceId: randomUUID(),
      privateKey: privateKey.export({ format: 'der', type: 'pkcs8' }).toString('base64'),
    });
  });
  const stored = JSON.parse(keyFile.value) as { realmInstanceId: string; privateKey: string };
  const privateKey: KeyObject = createPrivateKey({ key: Buffer.from(stored.privateKey, 'base64'), format: 'der', type: 'pkcs8' });
  const publicKey = createPublicKey(privateKey).export({ format: 'der', type: 'spki' }).toString('base64');
  return {
    realmInstanceId: stored.realmInstanceId,
    publicKey,
    fingerprint: keyFingerprint(publicKey),
    signStatement(statement) {
      const text = JSON.stringify(statement);
      return { statement: text, publicKey, signature: sign(null, Buffer.from(text, 'utf8'), privateKey).toString('base64') };
    },
  };
}
