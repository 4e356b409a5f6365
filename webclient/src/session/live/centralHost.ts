import { runSessionCheck } from '../../api/centralSession';
import { AUTH_BASE } from '../../config/authBase';
import type { CentralHost } from '../../realtime';
import { currentCentralToken } from '../../stores/authStore';
import { useServerStore } from '../../stores/serverStore';
import { enrichCentralProfile } from '../centralAccount';
import { refreshRealmTokens } from '../servers/joinRealm';
import { loadPersistedServers } from '../servers/serverListSync';
import { publishLiveEvent } from './liveEvents';
import type { Log } from './realtimeHost';

/** The central socket's view of the session; direct messages and the rest go to their screens as events. */
export function createCentralHost(log: Log): CentralHost {
  return {
    centralOrigin: () => AUTH_BASE,
    centralToken: () => currentCentralToken(),
    onCentralConnected(reconnect) {
      void enrichCentralProfile();
      // The first connection comes with the sign-in, which loads the list itself.
      if (reconnect && useServerStore.getState().servers.length === 0) {
        void loadPersistedServers()
          .then((outcome) => (outcome === 'loaded' ? refreshRealmTokens() : undefined))
          .catch((error: unknown) => log('server list reload failed', error));
      }
      publishLiveEvent('central:connected', { reconnect }, AUTH_BASE, log);
    },
    runSessionCheck: () => void runSessionCheck(),
    storeDirectMessage(payload) {
      // The direct-message screens decrypt and keep these; until one stores it here the message
      // is not acknowledged as delivered, so the sender's copy does not claim it arrived.
      publishLiveEvent('dm:message', payload, AUTH_BASE, log);
      return Promise.resolve(null);
    },
    onCentralEvent: (event, payload) => publishLiveEvent(event, payload, AUTH_BASE, log),
  };
}
