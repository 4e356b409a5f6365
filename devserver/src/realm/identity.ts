import { generateKeyPairSync, createPrivateKey, createPublicKey, randomUUID, sign, KeyObject } from 'node:crypto';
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

export function loadRealmIdentity(dataDir: string): RealmIdentity {
  const keyFile = loadOrCreateSecretFile(join(dataDir, 'realm-identity.json'), () => {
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
