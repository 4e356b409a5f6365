// The one list of feature areas. A new area is its own folder plus one line here.
import type { ComponentProps, ComponentType } from 'react';
import { authArea } from './auth';
import { botsArea } from './bots';
import { channelsArea } from './channels';
import { composerArea } from './composer';
import { connectionArea } from './connection';
import { desktopOptionsArea } from './desktopOptions';
import { emotePickerArea } from './emotePicker';
import type { AreaRoute, FeatureArea, ModalControls, SettingsPage, TextBundle } from './featureArea';
import { friendsArea } from './friends';
import { homeArea } from './home';
import { invitesArea } from './invites';
import { leaveArea } from './leave';
import { markupArea } from './markup';
import { mediaArea } from './media';
import { messagesArea } from './messages';
import { moderationArea } from './moderation';
import { passkeysArea } from './passkeys';
import { personalExpressionsArea } from './personalExpressions';
import { profileSettingsArea } from './profileSettings';
import { profilesArea } from './profiles';
import { realmAdminArea } from './realmAdmin';
import { rolesArea } from './roles';
import { screenshareArea } from './screenshare';
import { softReloadArea } from './softReload';
import { splashArea } from './splash';
import { templatesArea } from './templates';
import { themesArea } from './themes';
import { threadsArea } from './threads';
import { versionArea } from './version';
import { voiceArea } from './voice';
import { webhooksArea } from './webhooks';
import { welcomeArea } from './welcome';
import { workspaceArea } from './workspace';

export const FEATURE_AREAS = [
  homeArea,
  authArea,
  workspaceArea,
  themesArea,
  desktopOptionsArea,
  versionArea,
  leaveArea,
  softReloadArea,
  splashArea,
  screenshareArea,
  invitesArea,
  passkeysArea,
  profileSettingsArea,
  profilesArea,
  friendsArea,
  channelsArea,
  moderationArea,
  mediaArea,
  realmAdminArea,
  rolesArea,
  botsArea,
  webhooksArea,
  welcomeArea,
  templatesArea,
  messagesArea,
  composerArea,
  threadsArea,
  markupArea,
  emotePickerArea,
  personalExpressionsArea,
  connectionArea,
  voiceArea,
] as const satisfies readonly FeatureArea[];

type Area = (typeof FEATURE_AREAS)[number];
type UnionToIntersection<U> = (U extends unknown ? (value: U) => void : never) extends (value: infer I) => void ? I : never;
type ModalsOf<A> = A extends { modals: infer Modals } ? Modals : never;

/** Every on-demand dialog by id, with the exact props each one takes. */
export type ModalRegistry = UnionToIntersection<ModalsOf<Area>>;
export type ModalId = keyof ModalRegistry & string;
export type ModalProps<Id extends ModalId> = Omit<ComponentProps<ModalRegistry[Id]>, keyof ModalControls>;
/** An open dialog: its id together with the props of exactly that dialog. */
export type OpenModal = { [Id in ModalId]: { id: Id; props: ModalProps<Id> } }[ModalId];

const areas: readonly FeatureArea[] = FEATURE_AREAS;

export const MODALS = Object.assign({}, ...areas.map((area) => area.modals ?? {})) as ModalRegistry;

/**
 * The dialogs seen by the one place that renders them. `OpenModal` keeps each id paired
 * with its own props; the host only passes the stored props back to that same dialog.
 */
export const MODAL_COMPONENTS = MODALS as unknown as Partial<Record<ModalId, ComponentType<ModalProps<ModalId> & ModalControls>>>;

export const FEATURE_ROUTES: readonly AreaRoute[] = areas.flatMap((area) => area.routes ?? []);
export const SETTINGS_PAGES: readonly SettingsPage[] = areas.flatMap((area) => area.settingsPages ?? []);
export const APP_MOUNTS: readonly ComponentType[] = areas.flatMap((area) => area.mounts ?? []);

/** Each area's texts of one language, under the area's id. */
export function featureTexts(language: 'en' | 'es'): Record<string, TextBundle> {
  return Object.fromEntries(areas.filter((area) => area.texts).map((area) => [area.id, area.texts![language]]));
}
