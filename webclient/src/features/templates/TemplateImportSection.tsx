import type { RealmSettingsSectionProps } from '../realmAdmin';

/** Filled in by the screen's own build; until then the section says it is on its way. */
export function TemplateImportSection(_props: RealmSettingsSectionProps) {
  return <p data-placeholder-section="TemplateImportSection">…</p>;
}
