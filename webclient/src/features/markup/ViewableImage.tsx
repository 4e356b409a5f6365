// An image of an embed or a preview card: a click opens the media viewer over the images it
// belongs to, with the message's sender.
import { createContext, useContext } from 'react';
import { imageItem } from './mediaViewer/viewerItems';
import { openMediaViewer } from './mediaViewer/mediaViewerStore';
import styles from './Markup.module.css';
import { mayLoad } from './GuardedMedia';

export const EmbedSender = createContext<{ name: string | null; avatar: string | null }>({ name: null, avatar: null });

export function ViewableImage({ url, className, group, index = 0 }: { url: string; className?: string; group?: readonly string[]; index?: number }) {
  const sender = useContext(EmbedSender);
  if (!mayLoad(url)) return null;
  const name = imageItem(url).name;
  const open = () => openMediaViewer((group ?? [url]).map(imageItem), index, sender);
  return (
    <button type="button" className={styles.imageButton} onClick={open} aria-label={name}>
      <img className={className} src={url} alt="" loading="lazy" />
    </button>
  );
}
