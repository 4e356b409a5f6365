import { BookOpenText, Clapperboard, Hash, Image, Megaphone, MessagesSquare, Volume2, type LucideIcon } from 'lucide-react';

const ICONS: Record<string, LucideIcon> = {
  basic: Hash,
  media: Image,
  voice: Volume2,
  announcement: Megaphone,
  forum: MessagesSquare,
  theater: Clapperboard,
  rules: BookOpenText,
};

/** The channel type's icon; types this client does not know yet look like text channels. */
export function ChannelTypeIcon({ type, size = 18 }: { type: string; size?: number }) {
  const Icon = ICONS[type] ?? Hash;
  return <Icon size={size} aria-hidden="true" />;
}
