type Translate = (key: string, values?: Record<string, string>) => string;

/** The typing line under the list: one or two names, or "several people". */
export function typingText(names: readonly string[], t: Translate): string {
  if (names.length === 0) return '';
  if (names.length === 1) return t('messages.typing.one', { name: names[0] });
  if (names.length === 2) return t('messages.typing.two', { first: names[0], second: names[1] });
  return t('messages.typing.several');
}
