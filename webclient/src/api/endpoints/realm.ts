import { api } from '../realmClient';

/** The active realm's shorthands, under the name the endpoint modules use. */
export const realm = api;
