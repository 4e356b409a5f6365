import { Smile } from 'lucide-react';
import { lazy, Suspense, useState, type ReactNode, type RefObject } from 'react';
import { useTranslation } from 'react-i18next';
import { IconButton } from '../../ui';
import type { ExternalRights, PickerTab } from './model/sources';
import { usePickerKeybind } from './usePickerKeybind';

// The picker loads with its first opening; the emoji data follows when its tab shows.
const EmotePicker = lazy(() => import('./EmotePicker').then((module) => ({ default: module.EmotePicker })));

interface ComposerPickerOptions {
  /** The composer's outer element (the picker opens inside it) and its text field. */
  root: RefObject<HTMLElement | null>;
  field: RefObject<HTMLTextAreaElement | null>;
  isChannelComposer: boolean;
  realmUrl: string | null;
  rights: ExternalRights;
  /** Puts the text at the field's caret. */
  insert: (text: string) => void;
}

/** The emoji button and the picker it opens, for one composer; focus goes back to the field on closing. */
export function useComposerPicker({ root, field, isChannelComposer, realmUrl, rights, insert }: ComposerPickerOptions): { button: ReactNode; picker: ReactNode } {
  const { t } = useTranslation();
  const [tab, setTab] = useState<PickerTab | null>(null);
  const close = () => {
    setTab(null);
    field.current?.focus();
  };
  const toggle = (next: PickerTab) => (tab === next ? close() : setTab(next));
  usePickerKeybind(root, isChannelComposer, toggle);
  const button = (
    <IconButton label={t('emotePicker.open')} icon={<Smile size={18} />} aria-expanded={tab !== null} aria-haspopup="dialog" data-picker-toggle="" onClick={() => toggle('emojis')} />
  );
  const picker = tab && (
    <Suspense fallback={null}>
      <EmotePicker
        realmUrl={realmUrl}
        rights={rights}
        tab={tab}
        onTabChange={setTab}
        onInsert={(text) => {
          insert(text);
          close();
        }}
        onClose={close}
      />
    </Suspense>
  );
  return { button, picker };
}
