/** What every section of the Realm Settings dialog receives. */
export interface RealmSettingsSectionProps {
  /** The realm server the dialog administers; every request goes there with its token. */
  serverUrl: string;
}
