// Texts of the shared pieces (application shell, load failure, ui). Each feature area
// keeps its own under features/<area>/locales, merged in by the feature registry.
const en = {
  app: {
    name: 'Wrenhold',
    tagline: 'A cozy self-hosted chat application',
    loading: 'Loading…',
  },
  failure: {
    heading: 'Wrens caught a problem',
    headingWithLabel: 'Wrens caught a problem while loading {{label}}.',
    headingPlain: 'Wrens caught a problem.',
    body: 'A client module failed to load. This usually means the app updated but your browser still has older HTML or asset references cached.',
    unknownError: 'Unknown error',
    clearCacheReload: 'Clear Cache & Reload',
    ignore: 'Ignore',
    desktopUpdates: 'Desktop Updates',
    checkUpdates: 'Check Updates',
    forceNextUpdate: 'Force Next Update',
    restartToUpdate: 'Restart to Update',
    noUpdateMessage: 'Check for a desktop update before reloading if this keeps crashing.',
    updateReady: 'Desktop update{{version}} is ready to install.',
    checkFailed: 'Failed to check for updates.',
    queueOk: 'The next desktop update will install automatically when it is ready.',
    queueFailed: 'Failed to queue the next desktop update.',
    installNotReady: 'Update is not ready yet.',
    installFailed: 'Failed to restart into the update.',
  },
  routes: {
    app: 'the app',
  },
  common: { close: 'Close', loading: 'Loading…' },
  lazy: { placeholder: '{{name}} is not available in this build yet.' },
};

export default en;
export type TranslationTree = typeof en;
