import { useAuthStore } from '../../../stores/authStore';
import { usePersonalExpressions } from '../usePersonalExpressions';
import { EmoteSizeSection } from './EmoteSizeSection';
import { PersonalSection } from './PersonalSection';

/** The "Emotes" page of the user settings: emote size and personal expressions. */
export function EmoteSettings() {
  const central = useAuthStore((state) => state.isAuthenticated && state.user?.accountType === 'central');
  const centralId = useAuthStore((state) => (state.user?.accountType === 'central' ? state.user.id : null));
  const state = usePersonalExpressions(central);
  return (
    <>
      <EmoteSizeSection personal={state.listing.emotes} />
      <PersonalSection state={state} central={central} centralId={centralId} />
    </>
  );
}
