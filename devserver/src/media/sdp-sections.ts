/** One media section of a session description, as far as the media server needs to know it. */
export interface MediaSection {
  kind: string;
  mid: string;
  direction: 'sendrecv' | 'sendonly' | 'recvonly' | 'inactive';
  /** The sending track's id from `a=msid:<stream> <track>`, when the section sends. */
  trackId: string | null;
  /** True when the port is zero: the section was stopped. */
  rejected: boolean;
}

export function mediaSections(sdp: string): MediaSection[] {
  const sections: MediaSection[] = [];
  let current: MediaSection | null = null;
  for (const line of sdp.split(/\r?\n/)) {
    const media = /^m=(\w+) (\d+)/.exec(line);
    if (media) {
      current = { kind: media[1], mid: '', direction: 'sendrecv', trackId: null, rejected: media[2] === '0' };
      sections.push(current);
      continue;
    }
    if (!current) continue;
    const mid = /^a=mid:(\S+)/.exec(line);
    if (mid) current.mid = mid[1];
    const direction = /^a=(sendrecv|sendonly|recvonly|inactive)$/.exec(line.trim());
    if (direction) current.direction = direction[1] as MediaSection['direction'];
    const msid = /^a=msid:\S+ (\S+)/.exec(line);
    if (msid) current.trackId = msid[1];
  }
  return sections;
}

/** Whether the section carries media from the side that wrote the description. */
export const sends = (section: MediaSection) => !section.rejected && (section.direction === 'sendonly' || section.direction === 'sendrecv');
