import type { ModalId, ModalProps, OpenModal } from '../features/registry';
import { LOCAL_KEYS } from '../storage/keys';
import { readJson, writeItem } from '../storage/webStorage';
import { defineStore } from './defineStore';

export type ConnectionStatus = 'disconnected' | 'connected' | 'reconnecting';

/** The voice channel or theater the client could not rejoin by itself after a reconnect. */
export interface RealtimeReconnectPrompt {
  kind: 'voice' | 'theater';
  serverUrl: string;
  channelId: string;
  channelName: string;
}

export interface RetractedBars {
  voiceBarRetracted: boolean;
  theaterBarRetracted: boolean;
  theaterSidePanelRetracted: boolean;
}

export interface UIData extends RetractedBars {
  sidebarOpen: boolean;
  memberListOpen: boolean;
  serverListOpen: boolean;
  mobileNavOpen: boolean;
  connectionStatus: ConnectionStatus;
  serverRestartPending: boolean;
  realtimeReconnectPrompt: RealtimeReconnectPrompt | null;
  sslBlockedServerUrl: string | null;
  realmTrustPromptUrl: string | null;
  /** The open on-demand dialog and its props. */
  activeModal: OpenModal | null;
  fullScreenView: string | null;
  drawer: string | null;
}

// Dialogs without required props may be opened with the id alone.
type ModalPropsArgument<Id extends ModalId> = object extends ModalProps<Id> ? [props?: ModalProps<Id>] : [props: ModalProps<Id>];

const WIDE_WINDOW_PX = 768;

function isWideWindow(): boolean {
  return typeof window !== 'undefined' && window.innerWidth >= WIDE_WINDOW_PX;
}

function readRetractedBars(): RetractedBars {
  const stored = readJson<Partial<RetractedBars>>('local', LOCAL_KEYS.uiPreferences) ?? {};
  return {
    voiceBarRetracted: stored.voiceBarRetracted === true,
    theaterBarRetracted: stored.theaterBarRetracted === true,
    theaterSidePanelRetracted: stored.theaterSidePanelRetracted === true,
  };
}

export const initialUIState = (): UIData => {
  const wide = isWideWindow();
  return {
    sidebarOpen: wide,
    memberListOpen: wide,
    serverListOpen: wide,
    mobileNavOpen: wide,
    connectionStatus: 'disconnected',
    serverRestartPending: false,
    realtimeReconnectPrompt: null,
    sslBlockedServerUrl: null,
    realmTrustPromptUrl: null,
    activeModal: null,
    fullScreenView: null,
    drawer: null,
    ...readRetractedBars(),
  };
};

export const useUIStore = defineStore(initialUIState, (set, get) => ({
  openModal: <Id extends ModalId>(id: Id, ...props: ModalPropsArgument<Id>) =>
    set({ activeModal: { id, props: props[0] ?? {} } as OpenModal }),
  closeModal: () => set({ activeModal: null }),
  setConnectionStatus: (connectionStatus: ConnectionStatus) => set({ connectionStatus }),
  setServerRestartPending: (serverRestartPending: boolean) => set({ serverRestartPending }),
  setRealtimeReconnectPrompt: (realtimeReconnectPrompt: RealtimeReconnectPrompt | null) => set({ realtimeReconnectPrompt }),
  setRetracted: (bar: keyof RetractedBars, retracted: boolean) => {
    set({ [bar]: retracted } as Partial<RetractedBars>);
    const { voiceBarRetracted, theaterBarRetracted, theaterSidePanelRetracted } = get();
    writeItem('local', LOCAL_KEYS.uiPreferences, JSON.stringify({ voiceBarRetracted, theaterBarRetracted, theaterSidePanelRetracted }));
  },
}));
