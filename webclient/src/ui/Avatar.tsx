import styles from './Avatar.module.css';
import { classNames } from './classNames';

export interface AvatarProps {
  /** Whose picture it is; its first letter stands in when there is no picture. */
  name: string;
  src?: string | null;
  size?: number;
  className?: string;
}

/** A round picture of a person or realm, or the first letter of its name. Decorative: the name is always shown beside it. */
export function Avatar({ name, src, size = 36, className }: AvatarProps) {
  const style = { width: size, height: size, fontSize: Math.round(size * 0.42) };
  if (src) return <img className={classNames(styles.avatar, className)} style={style} src={src} alt="" />;
  return (
    <span className={classNames(styles.avatar, className)} style={style} aria-hidden="true">
      {name.slice(0, 1).toUpperCase()}
    </span>
  );
}
