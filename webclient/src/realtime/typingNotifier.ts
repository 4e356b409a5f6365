/** The composer stops counting as typing this long after the last keystroke. */
export const TYPING_QUIET_MS = 3_000;

export interface TypingNotifier {
  /** Called with the composer's text after each change. */
  changed(text: string): void;
  /** The text was sent (or the composer closed): typing ends now. */
  stop(): void;
}

/** Emits typing:start once when typing begins and typing:stop after a quiet spell, a clear or a send. */
export function createTypingNotifier(emit: (typing: boolean) => void, quietMs: number = TYPING_QUIET_MS): TypingNotifier {
  let typing = false;
  let timer: ReturnType<typeof setTimeout> | null = null;
  const stop = () => {
    if (timer) clearTimeout(timer);
    timer = null;
    if (!typing) return;
    typing = false;
    emit(false);
  };
  return {
    changed(text) {
      if (text === '') return stop();
      if (!typing) {
        typing = true;
        emit(true);
      }
      if (timer) clearTimeout(timer);
      timer = setTimeout(stop, quietMs);
    },
    stop,
  };
}
