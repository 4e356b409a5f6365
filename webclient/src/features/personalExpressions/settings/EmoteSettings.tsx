/** The "Emotes" page of the user settings: emote size and personal expressions. */
export function EmoteSettings() {
  return null;
}
