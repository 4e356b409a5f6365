/** The longest channel or category name a realm takes. */
export const NAME_MAX = 100;

/** The text key of what is wrong with a name, or null when it may be sent. */
export function nameProblem(name: string): 'channels.form.nameRequired' | 'channels.form.nameTooLong' | null {
  const trimmed = name.trim();
  if (trimmed === '') return 'channels.form.nameRequired';
  if (trimmed.length > NAME_MAX) return 'channels.form.nameTooLong';
  return null;
}
