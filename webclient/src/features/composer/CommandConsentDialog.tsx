import { useBotStore } from '../../stores/botStore';
import { BotConsentDialog } from '../bots';

interface CommandConsentDialogProps {
  botId: string | number;
  botName: string;
  scopes: string[];
  onClose: () => void;
  /** Called after "Allow" was saved, so the command runs again. */
  onAllowed: () => void;
}

/** The client's one consent dialog, for a command's bot; its picture comes from the realm's command list. */
export function CommandConsentDialog(props: CommandConsentDialogProps) {
  const avatar = useBotStore((state) => state.commands.find((entry) => String(entry.botId) === String(props.botId))?.bot?.avatar ?? null);
  const serverUrl = useBotStore((state) => state.commandsServerUrl);
  return <BotConsentDialog {...props} avatar={avatar} serverUrl={serverUrl} />;
}
