// Set once the client itself is closing or reloading the page, so the unload guard
// does not ask the user to confirm what they already chose.
let quitting = false;

export const markQuitting = (): void => {
  quitting = true;
};

export const isQuitting = (): boolean => quitting;

export const resetQuittingForTests = (): void => {
  quitting = false;
};
