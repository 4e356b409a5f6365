import { isIP } from 'node:net';

/** Media stays on this machine: only loopback addresses may carry it. */
export function isLoopbackAddress(address: string): boolean {
  const plain = address.startsWith('::ffff:') ? address.slice(7) : address;
  if (isIP(plain) === 4) return plain.startsWith('127.');
  return plain === '::1';
}

/**
 * The address of an ICE candidate line ("candidate:... udp 2122 127.0.0.1 50000 typ host"), or
 * null when the line does not parse. mDNS names (".local") come back as they are and are not
 * loopback.
 */
export function candidateAddress(line: string): string | null {
  const parts = line.replace(/^a=/, '').trim().split(/\s+/);
  return parts.length >= 8 && parts[0].startsWith('candidate:') ? parts[4] : null;
}

export function isLoopbackCandidate(line: string): boolean {
  const address = candidateAddress(line);
  return address !== null && isLoopbackAddress(address);
}

/** Removes candidate lines that do not point at a loopback address from a session description. */
export function keepLoopbackCandidates(sdp: string): string {
  return sdp
    .split(/\r?\n/)
    .filter((line) => !line.startsWith('a=candidate:') || isLoopbackCandidate(line))
    .join('\r\n');
}
