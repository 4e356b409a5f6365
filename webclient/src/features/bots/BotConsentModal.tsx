import type { ModalControls } from '../featureArea';
import { BotConsentDialog, type BotConsentDialogProps } from './BotConsentDialog';

export type BotConsentModalProps = Omit<BotConsentDialogProps, 'onClose'>;

/** The consent dialog opened on its own, for example from a bot's profile. */
export default function BotConsentModal({ onClose, ...props }: BotConsentModalProps & ModalControls) {
  return <BotConsentDialog {...props} onClose={onClose} />;
}
