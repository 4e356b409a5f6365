import { ConnectionBar } from './ConnectionBar';
import { ReconnectPrompt } from './ReconnectPrompt';

/** Everything the realtime connection has to say, stacked above the realm's content. */
export function ConnectionBars() {
  return (
    <>
      <ConnectionBar />
      <ReconnectPrompt />
    </>
  );
}
