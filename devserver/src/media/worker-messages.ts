/** Messages between the local server's main thread and the media server's worker. */
export type MediaRequest =
  | { type: 'release-ingress'; requestId: number; ingressId: string }
  | { type: 'revoke'; requestId: number; identities: string[]; grantIds: string[] }
  | { type: 'end-departed'; requestId: number; room: string; identity: string; leftAt: number }
  | { type: 'stop' };

export type MediaReply =
  | { type: 'ready'; url: string }
  | { type: 'failed'; message: string }
  | { type: 'released'; requestId: number; deleted: boolean }
  | { type: 'revoked'; requestId: number }
  | { type: 'departed'; requestId: number; ended: boolean }
  | { type: 'stopped' };
