export interface ComposerProps {
  serverUrl: string;
  channelId: string;
  /** Set when the composer answers in a thread. */
  threadId?: string | null;
  /** The text field's accessible name and placeholder, e.g. "Message #general". */
  label: string;
}

/** Where the user writes, attaches and sends. */
export function Composer({ label }: ComposerProps) {
  return <textarea aria-label={label} placeholder={label} />;
}
