import { useEffect } from 'react';
import { useSettingsStore } from '../stores/settingsStore';

export function useSettingsBodyClasses(): void {
  const showAvatarBackground = useSettingsStore((state) => state.settings.showAvatarBackground);
  const heavyAnimationsEnabled = useSettingsStore((state) => state.settings.heavyAnimationsEnabled);
  useEffect(() => {
    document.body.classList.toggle('avatar-bg-disabled', !showAvatarBackground);
  }, [showAvatarBackground]);
  useEffect(() => {
    document.body.classList.toggle('heavy-fx', heavyAnimationsEnabled);
  }, [heavyAnimationsEnabled]);
}
