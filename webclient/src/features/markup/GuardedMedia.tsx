// Every image, video and sound a message draws loads through these: in the desktop window a
// message must not make the program request the user's own network (see fetchPolicy).
import type { ImgHTMLAttributes, ReactNode, VideoHTMLAttributes } from 'react';
import { mayFetch } from './fetchPolicy';

/** Whether the page may load `src` for a message: local data always, an address by the fetch policy. */
export function mayLoad(src: string | null | undefined): src is string {
  if (!src) return false;
  if (/^(blob:|data:image\/)/i.test(src)) return true;
  let absolute: string;
  try {
    absolute = new URL(src, typeof window !== 'undefined' ? window.location.href : undefined).href;
  } catch {
    return false;
  }
  return mayFetch(absolute);
}

type WithFallback = { src: string; fallback?: ReactNode };

export function GuardedImg({ src, fallback = null, ...rest }: WithFallback & Omit<ImgHTMLAttributes<HTMLImageElement>, 'src'>) {
  if (!mayLoad(src)) return <>{fallback}</>;
  return <img src={src} {...rest} />;
}

export function GuardedVideo({ src, fallback = null, ...rest }: WithFallback & Omit<VideoHTMLAttributes<HTMLVideoElement>, 'src'>) {
  if (!mayLoad(src)) return <>{fallback}</>;
  return <video src={src} {...rest} />;
}
