export const STANDALONE_WIZARD = 'screenshare-wizard';

declare global {
  interface Window {
    __WRENHOLD_STANDALONE__?: unknown;
  }
}

/** The shell's wizard window loads the client with ?standalone=screenshare-wizard (or sets the global). */
export function isStandaloneWizard(search: string = window.location.search, globalValue: unknown = window.__WRENHOLD_STANDALONE__): boolean {
  return new URLSearchParams(search).get('standalone') === STANDALONE_WIZARD || globalValue === STANDALONE_WIZARD;
}
