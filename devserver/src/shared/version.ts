/** The client version this devserver recommends; sent as `version` and in the x-app-version header. */
export const RECOMMENDED_CLIENT_VERSION = '1.8.1';
export const SERVER_VERSION = '0.1.0';
