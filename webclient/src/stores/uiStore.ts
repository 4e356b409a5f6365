import { LOCAL_KEYS } from '../storage/keys';
import { readJson, writeItem } from '../storage/webStorage';
import { defineStore } from './defineStore';

export type ConnectionStatus = 'disconnected' | 'connecting' | 'connected' | 'reconnecting';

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
  realtimeReconnectPrompt: unknown | null;
  sslBlockedServerUrl: string | null;
  realmTrustPromptUrl: string | null;
  activeModal: string | null;
  modalData: unknown;
  fullScreenView: string | null;
  drawer: string | null;
}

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
    modalData: null,
    fullScreenView: null,
    drawer: null,
    ...readRetractedBars(),
  };
};

export const useUIStore = defineStore(initialUIState, (set, get) => ({
  openModal: (activeModal: string, modalData: unknown = null) => set({ activeModal, modalData }),
  closeModal: () => set({ activeModal: null, modalData: null }),
  setConnectionStatus: (connectionStatus: ConnectionStatus) => set({ connectionStatus }),
  setRetracted: (bar: keyof RetractedBars, retracted: boolean) => {
    set({ [bar]: retracted } as Partial<RetractedBars>);
    const { voiceBarRetracted, theaterBarRetracted, theaterSidePanelRetracted } = get();
    writeItem('local', LOCAL_KEYS.uiPreferences, JSON.stringify({ voiceBarRetracted, theaterBarRetracted, theaterSidePanelRetracted }));
  },
}));
