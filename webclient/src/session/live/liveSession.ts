// Puts the realtime layer under the session: the sockets follow the signed-in account, its
// realm list and the realm on screen, and all of them close when the session ends.
import { currentPageProtocol } from '../../api/pageSecurity';
import { AUTH_BASE } from '../../config/authBase';
import { registerUnloadTask } from '../../features/leave';
import {
  configureRealtime,
  connectCentral,
  connectRealm,
  disconnectCentral,
  disconnectRealm,
  emitChannelJoin,
  emitThreadJoin,
  leaveRealtimeOnUnload,
  resetRealtime,
  setActiveRealm,
  socketRegistry,
  REALM_EMITS,
} from '../../realtime';
import { useAuthStore } from '../../stores/authStore';
import { useChannelStore } from '../../stores/channelStore';
import { useServerStore } from '../../stores/serverStore';
import { useThreadStore } from '../../stores/threadStore';
import { useUIStore } from '../../stores/uiStore';
import { logout, onSignOut } from '../signOut';
import { removeServer } from '../servers/removeServer';
import { createCentralHost } from './centralHost';
import { centralRealmsReady, resetCentralRealmsReady, whenCentralRealmsReady } from './centralRealmsReady';
import { EMPTY_PLAN, planRealms, planSteps, type RealmPlan } from './realmPlan';
import { createRealtimeHost, shownRealmUrl, type Log } from './realtimeHost';

const debugLog: Log = (message, detail) => console.debug(`[session] ${message}`, detail);

let started = false;
let plan: RealmPlan = EMPTY_PLAN;
let centralOpen = false;

function applyPlan(): void {
  const next = planRealms(useAuthStore.getState(), useServerStore.getState(), { pageProtocol: currentPageProtocol(), centralListReady: centralRealmsReady() });
  const steps = planSteps(plan, next);
  plan = next;
  for (const url of steps.disconnect) disconnectRealm(url);
  for (const url of steps.connect) connectRealm(url);
  for (const { url, token } of steps.retoken) {
    const socket = socketRegistry().get(url);
    if (socket?.connected) socket.setAuthToken(token);
    else connectRealm(url);
  }
  if (steps.activate) {
    setActiveRealm(steps.activate.url);
    // A realm that was open in the background is brought to the foreground on its live socket.
    if (steps.activate.url && !steps.connect.includes(steps.activate.url)) connectRealm(steps.activate.url);
    // The countdown belonged to the realm that was shown.
    if (!steps.activate.url) useUIStore.getState().setServerRestartPending(false);
  }
}

function applyCentralSocket(): void {
  const auth = useAuthStore.getState();
  const want = auth.isAuthenticated && auth.user?.accountType === 'central' && !!auth.token;
  const host = createCentralHost(debugLog);
  if (want && !centralOpen) centralOpen = connectCentral(host);
  else if (!want && centralOpen) {
    disconnectCentral({ centralOrigin: () => AUTH_BASE });
    centralOpen = false;
  }
}

// A realm switch swaps the channel stores before it changes the shown realm; the join waits for
// the switch to finish so it reaches the realm the channel belongs to.
function joinShownChannel(channelId: string | null): void {
  queueMicrotask(() => {
    const url = shownRealmUrl();
    if (channelId && url && useChannelStore.getState().activeChannelId === channelId && socketRegistry().get(url)?.connected) emitChannelJoin(channelId, url);
  });
}

function joinShownThread(threadId: string | null): void {
  queueMicrotask(() => {
    const url = shownRealmUrl();
    if (threadId && url && useThreadStore.getState().activeThreadId === threadId && socketRegistry().get(url)?.connected) emitThreadJoin(threadId, url);
  });
}

/** A hidden window is a background client to the realm on screen (it may then push notifications). */
function onVisibilityChange(): void {
  const url = shownRealmUrl();
  const socket = url ? socketRegistry().get(url) : null;
  if (!socket?.connected) return;
  socket.emit(document.visibilityState === 'hidden' ? REALM_EMITS.background : REALM_EMITS.foreground);
}

function endLive(): void {
  resetRealtime();
  if (centralOpen) disconnectCentral({ centralOrigin: () => AUTH_BASE });
  centralOpen = false;
  resetCentralRealmsReady();
  plan = EMPTY_PLAN;
  useUIStore.setState({ connectionStatus: 'disconnected', serverRestartPending: false, realtimeReconnectPrompt: null });
}

function removeRealmAfterRefusal(url: string): void {
  disconnectRealm(url);
  removeServer(url);
}

/** Hands the session to the realtime layer, once per page. Returns the undo for tests. */
export function startLiveSession(): () => void {
  if (started) return () => undefined;
  started = true;
  configureRealtime(createRealtimeHost({ removeRealm: removeRealmAfterRefusal, signOut: logout }, debugLog));
  const undo = [
    onSignOut(endLive),
    registerUnloadTask(leaveRealtimeOnUnload),
    useAuthStore.subscribe((state, previous) => {
      if (state.isAuthenticated !== previous.isAuthenticated || state.user?.accountType !== previous.user?.accountType) {
        if (!state.isAuthenticated) resetCentralRealmsReady();
        applyCentralSocket();
      }
      if (state.token !== previous.token || state.serverUrl !== previous.serverUrl || state.isAuthenticated !== previous.isAuthenticated || state.user !== previous.user) applyPlan();
    }),
    useServerStore.subscribe((state, previous) => {
      if (state.servers !== previous.servers || state.activeServerUrl !== previous.activeServerUrl) applyPlan();
    }),
    useChannelStore.subscribe((state, previous) => {
      if (state.activeChannelId !== previous.activeChannelId) joinShownChannel(state.activeChannelId);
    }),
    useThreadStore.subscribe((state, previous) => {
      if (state.activeThreadId !== previous.activeThreadId) joinShownThread(state.activeThreadId);
    }),
  ];
  document.addEventListener('visibilitychange', onVisibilityChange);
  whenCentralRealmsReady(applyPlan);
  applyCentralSocket();
  applyPlan();
  return () => {
    undo.forEach((stop) => stop());
    document.removeEventListener('visibilitychange', onVisibilityChange);
    whenCentralRealmsReady(null);
    endLive();
    configureRealtime(null);
    started = false;
  };
}
