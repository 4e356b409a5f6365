// "@schedule" as a word of its own: no letter, digit or underscore right before or after it.
const MARKER = /(?<![A-Za-z0-9_])@schedule(?![A-Za-z0-9_])/gi;

/** Whether the text asks to be scheduled, and the text without every marker, trimmed. */
export function takeScheduleMarker(text: string): { marked: boolean; text: string } {
  const rest = text.replace(MARKER, '');
  return { marked: rest.length !== text.length, text: rest.length !== text.length ? rest.trim() : text };
}
