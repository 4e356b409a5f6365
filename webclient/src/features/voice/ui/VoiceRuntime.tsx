// Background work of the voice session while the app runs: rejoining after a reconnect,
// following what the realm changes on its own (end of session, a move, a moderator's mute),
// push-to-talk keys and live noise-gate changes.
import { useEffect } from 'react';
import { onLiveEvent } from '../../../session/live/liveEvents';
import { useMediaSessionStore } from '../../../stores/mediaSessionStore';
import { useSettingsStore } from '../../../stores/settingsStore';
import { selfVoiceUser, useVoiceStore } from '../../../stores/voiceStore';
import { isPushToTalk, joinVoiceChannel, releaseMediaAfterRealmEnd, switchMediaRoom } from '../session/liveVoice';
import { setOutputDevice } from '../session/mediaRoom';
import { applyMicrophoneGate, pressPushToTalk, releasePushToTalk } from '../session/selfControls';
import { sessionMicrophone } from '../session/voiceJoin';

/** The default push-to-talk key until key bindings can change it. */
export const PUSH_TO_TALK_CODE = 'Backquote';

function followRealm(): () => void {
  return useVoiceStore.subscribe((state, previous) => {
    const wasIn = previous.activeChannelId ?? previous.pendingChannelId;
    const isIn = state.activeChannelId ?? state.pendingChannelId;
    const media = useMediaSessionStore.getState().activeSession;
    if (wasIn && !isIn && ((media && media.context === 'voice') || sessionMicrophone())) {
      // Ended by the realm (failure, kick, socket loss): our own leave has already let go of both.
      void releaseMediaAfterRealmEnd();
      return;
    }
    if (state.activeChannelId && previous.activeChannelId && state.activeChannelId !== previous.activeChannelId && media?.context === 'voice' && media.channelId !== state.activeChannelId) {
      void switchMediaRoom(state.activeChannelId);
      return;
    }
    // The join published the microphone muted or not as the switches stood when it began; a
    // key or switch used since then is applied once the session has started.
    if (state.activeChannelId && !previous.activeChannelId) {
      applyMicrophoneGate();
      return;
    }
    const serverMuted = selfVoiceUser(state)?.serverMuted === true;
    if (serverMuted !== (selfVoiceUser(previous)?.serverMuted === true)) applyMicrophoneGate();
  });
}

function pushToTalkKeys(): () => void {
  const down = (event: KeyboardEvent) => {
    if (event.code !== PUSH_TO_TALK_CODE || event.repeat || !isPushToTalk()) return;
    pressPushToTalk();
  };
  const up = (event: KeyboardEvent) => {
    if (event.code === PUSH_TO_TALK_CODE) releasePushToTalk();
  };
  // A key released while the window had no focus never sends keyup: let go on blur.
  const blur = () => releasePushToTalk();
  window.addEventListener('keydown', down);
  window.addEventListener('keyup', up);
  window.addEventListener('blur', blur);
  return () => {
    window.removeEventListener('keydown', down);
    window.removeEventListener('keyup', up);
    window.removeEventListener('blur', blur);
  };
}

function followSettings(): () => void {
  return useSettingsStore.subscribe((state, previous) => {
    if (state.settings.noiseGateThreshold !== previous.settings.noiseGateThreshold) sessionMicrophone()?.setThreshold?.(state.settings.noiseGateThreshold);
    if (state.settings.voiceInputMode !== previous.settings.voiceInputMode) applyMicrophoneGate();
    if (state.settings.voiceOutputDeviceId !== previous.settings.voiceOutputDeviceId) void setOutputDevice(state.settings.voiceOutputDeviceId);
  });
}

export function VoiceRuntime() {
  useEffect(() => {
    const stops = [
      followRealm(),
      pushToTalkKeys(),
      followSettings(),
      onLiveEvent('realtime:rejoin', (payload) => {
        const request = payload as { kind?: unknown; channelId?: unknown } | null;
        if (request?.kind === 'voice' && typeof request.channelId === 'string') void joinVoiceChannel(request.channelId);
      }),
    ];
    return () => stops.forEach((stop) => stop());
  }, []);
  return null;
}
