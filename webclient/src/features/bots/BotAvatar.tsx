import styles from './Bots.module.css';

/** Realm files come as paths on the realm; anything that is not http(s) is not shown. */
export function realmFileUrl(serverUrl: string | null | undefined, path: string | null | undefined): string | null {
  if (!path || !serverUrl) return null;
  try {
    const url = new URL(path, serverUrl);
    return url.protocol === 'http:' || url.protocol === 'https:' ? url.href : null;
  } catch {
    return null;
  }
}

/** A bot's picture, or the first letter of its name on a plain disc. */
export function BotAvatar({ serverUrl, avatar, name, small = false }: { serverUrl: string | null | undefined; avatar: string | null | undefined; name: string; small?: boolean }) {
  const url = realmFileUrl(serverUrl, avatar);
  const className = small ? styles.smallAvatar : styles.avatar;
  if (url) return <img className={className} src={url} alt="" />;
  return (
    <span className={className} aria-hidden="true">
      {(name || '?').slice(0, 1).toUpperCase()}
    </span>
  );
}
