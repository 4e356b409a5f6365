import type { ComponentType, LazyExoticComponent } from 'react';

/** Nested user-interface texts of one language. */
export interface TextBundle {
  [key: string]: string | TextBundle;
}

/** What every on-demand dialog receives from the modal host besides its own props. */
export interface ModalControls {
  onClose: () => void;
}

/** A routed page. `labelKey` names the text used in load-failure messages ("the invite page"). */
export interface AreaRoute {
  path: string;
  labelKey: string;
  page: LazyExoticComponent<ComponentType>;
}

/** A section of the user settings dialog, loaded when the dialog opens. */
export interface SettingsPage {
  id: string;
  page: LazyExoticComponent<ComponentType>;
}

// Lazy dialogs of any props shape; each area's own props type is kept by `as const`
// inference at the registration site, not by this constraint.
// eslint-disable-next-line @typescript-eslint/no-explicit-any
type AnyModal = LazyExoticComponent<ComponentType<any>>;

/**
 * One feature area's contributions to the application. `id` is also the namespace of its
 * texts: the area's key "title" is "<id>.title" for everybody else.
 */
export interface FeatureArea {
  id: string;
  texts?: { en: TextBundle; es: TextBundle };
  routes?: readonly AreaRoute[];
  modals?: Readonly<Record<string, AnyModal>>;
  settingsPages?: readonly SettingsPage[];
  /** Rendered once inside the application, whatever screen shows (dialogs, background work). */
  mounts?: readonly ComponentType[];
}

/** Keeps the exact type of an area's modals, so the modal registry knows each one's props. */
export const defineFeatureArea = <const Area extends FeatureArea>(area: Area): Area => area;
