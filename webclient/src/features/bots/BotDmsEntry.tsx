/** The way into the user's private conversations with the realm's bots. */
export function BotDmsEntry(_props: { serverUrl: string }) {
  return null;
}
