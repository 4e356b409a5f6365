import { useEffect, useRef, type RefObject } from 'react';
import { WINDOW_EVENTS } from '../../lifecycle/windowEvents';
import type { PickerTab } from './model/sources';

/**
 * The key bindings' "togglePicker" for one composer. It goes to the composer that holds the
 * focus, else to the channel's own composer (not a thread's), so two open composers never
 * both open a picker.
 */
export function usePickerKeybind(root: RefObject<HTMLElement | null>, isChannelComposer: boolean, toggle: (tab: PickerTab) => void): void {
  const latest = useRef(toggle);
  useEffect(() => {
    latest.current = toggle;
  });
  useEffect(() => {
    const onKeybind = (event: Event) => {
      const detail = (event as CustomEvent<{ action?: unknown; tab?: unknown } | null>).detail;
      if (detail?.action !== 'togglePicker') return;
      const focusedComposer = document.activeElement?.closest('[data-composer]') ?? null;
      if (focusedComposer ? focusedComposer !== root.current : !isChannelComposer) return;
      latest.current(detail.tab === 'stickers' ? 'stickers' : 'emojis');
    };
    window.addEventListener(WINDOW_EVENTS.keybindMessageInput, onKeybind);
    return () => window.removeEventListener(WINDOW_EVENTS.keybindMessageInput, onKeybind);
  }, [root, isChannelComposer]);
}
