import type { RealmSettingsSectionProps } from '../sectionProps';

/** Filled in by the screen's own build; until then the section says it is on its way. */
export function ModerationSection(_props: RealmSettingsSectionProps) {
  return <p data-placeholder-section="ModerationSection">…</p>;
}
