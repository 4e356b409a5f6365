// Links open in a new window without a referrer; in the desktop shell through the shell's
// external opener. Invite links of the service open the invite instead.
import type { MouseEvent, ReactNode } from 'react';
import { useInRouterContext, useNavigate } from 'react-router';
import { callBridge, isDesktopShell } from '../../bridge/desktopBridge';
import { inviteOf } from './links';
import { useMarkupSettings } from './markupContext';
import styles from './Markup.module.css';

export function openExternally(event: MouseEvent, url: string): void {
  if (!isDesktopShell()) return;
  event.preventDefault();
  void callBridge('openExternal', url);
}

export function ExternalLink({ url, children, className }: { url: string; children: ReactNode; className?: string }) {
  return (
    <a href={url} target="_blank" rel="noreferrer noopener" className={className ?? styles.link} onClick={(event) => openExternally(event, url)}>
      {children}
    </a>
  );
}

function RoutedInviteLink({ code, url, children }: { code: string; url: string; children: ReactNode }) {
  const navigate = useNavigate();
  return <InviteAnchor url={url} onOpen={() => navigate(`/invite/${encodeURIComponent(code)}`)}>{children}</InviteAnchor>;
}

function InviteAnchor({ url, onOpen, children }: { url: string; onOpen: (() => void) | null; children: ReactNode }) {
  const click = (event: MouseEvent) => {
    if (!onOpen) return openExternally(event, url);
    event.preventDefault();
    onOpen();
  };
  return (
    <a href={url} target="_blank" rel="noreferrer noopener" className={styles.link} onClick={click}>
      {children}
    </a>
  );
}

export function InviteLink({ code, canonical, url, children }: { code: string; canonical: string; url: string; children: ReactNode }) {
  const { onOpenInvite } = useMarkupSettings();
  const routed = useInRouterContext();
  if (onOpenInvite) return <InviteAnchor url={url} onOpen={() => onOpenInvite(code, canonical)}>{children}</InviteAnchor>;
  if (routed) return <RoutedInviteLink code={code} url={url}>{children}</RoutedInviteLink>;
  return <InviteAnchor url={url} onOpen={null}>{children}</InviteAnchor>;
}

export function MarkupLink({ url, label }: { url: string; label: string }) {
  const invite = inviteOf(url);
  if (invite) return <InviteLink code={invite.code} canonical={invite.canonical} url={url}>{label}</InviteLink>;
  return <ExternalLink url={url}>{label}</ExternalLink>;
}
