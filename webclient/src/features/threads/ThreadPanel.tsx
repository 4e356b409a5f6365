/** The open thread beside the channel: its replies and a composer of its own. */
export function ThreadPanel(_props: { serverUrl: string }) {
  return null;
}
