import { useEffect, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { AUTH_BASE } from '../../config/authBase';
import { useAuthStore } from '../../stores/authStore';
import { useServerStore } from '../../stores/serverStore';
import { classNames } from '../../ui/classNames';
import { EmojiPanel } from './EmojiPanel';
import { ExpressionPanel } from './ExpressionPanel';
import { loadManifest, usePickerManifests } from './manifestStore';
import { insertCode, type PickerExpression } from './model/expressions';
import { buildSources, selectSource, sourceAllowed, sourcesForTab, type ExternalRights, type JoinedRealm, type PickerSource, type PickerTab } from './model/sources';
import { RecentRow } from './RecentRow';
import { readRecent, rememberPick, type RecentPick } from './recent';
import { SourceRail } from './SourceRail';
import styles from './EmotePicker.module.css';

export interface EmotePickerProps {
  /** The realm being shown; null in direct and group messages. */
  realmUrl: string | null;
  rights: ExternalRights;
  tab: PickerTab;
  onTabChange: (tab: PickerTab) => void;
  /** The text to put at the composer's caret. */
  onInsert: (text: string) => void;
  onClose: () => void;
}

const TABS: PickerTab[] = ['emojis', 'stickers'];

/** A central avatar may be a path on the central service; only http(s) addresses are drawn. */
function centralAddress(value: string): string | null {
  try {
    const url = new URL(value, `${AUTH_BASE}/`);
    return value && (url.protocol === 'http:' || url.protocol === 'https:') ? url.href : null;
  } catch {
    return null;
  }
}

function useSources(realmUrl: string | null): PickerSource[] {
  const { t } = useTranslation();
  const user = useAuthStore((state) => state.user);
  const localUrl = useAuthStore((state) => state.serverUrl);
  const localInfo = useAuthStore((state) => state.serverInfo);
  const servers = useServerStore((state) => state.servers);
  return useMemo(() => {
    const accountType = user?.accountType === 'central' ? 'central' : 'local';
    const realms: JoinedRealm[] =
      accountType === 'central'
        ? servers
        : localUrl
          ? [{ url: localUrl, name: typeof localInfo?.name === 'string' ? localInfo.name : null, icon: null, info: localInfo }]
          : [];
    const avatar = typeof user?.avatar === 'string' ? centralAddress(user.avatar) : null;
    return buildSources({ accountType, avatar, realms, currentUrl: realmUrl, texts: { defaultEmojis: t('emotePicker.defaultEmojis'), personalEmojis: t('emotePicker.personalEmojis') } });
  }, [user, servers, localUrl, localInfo, realmUrl, t]);
}

/** Standard emoji, personal expressions and every joined realm's, inserted as text at the caret. */
export function EmotePicker({ realmUrl, rights, tab, onTabChange, onInsert, onClose }: EmotePickerProps) {
  const { t } = useTranslation();
  const root = useRef<HTMLDivElement>(null);
  const centralId = useAuthStore((state) => (state.user?.accountType === 'central' ? state.user.id : null));
  const sources = useSources(realmUrl);
  const lastSelected = usePickerManifests((state) => state.lastSelected);
  const [search, setSearch] = useState('');
  const [recent, setRecent] = useState<RecentPick[]>(readRecent);

  const allowed = (source: PickerSource) => sourceAllowed(source, tab, rights);
  const tabSources = sourcesForTab(sources, tab);
  const selected = selectSource(tabSources.filter(allowed), lastSelected);

  useEffect(() => {
    const personal = sources.find((source) => source.isPersonal);
    if (personal) void loadManifest(personal, true);
    // Once per opening: the list of sources does not change while the picker is open.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
  useEffect(() => {
    if (selected) void loadManifest(selected);
  }, [selected]);
  useEffect(() => {
    const outside = (event: MouseEvent) => {
      const target = event.target as Element | null;
      if (root.current && target && !root.current.contains(target) && !target.closest('[data-picker-toggle]')) onClose();
    };
    document.addEventListener('mousedown', outside);
    return () => document.removeEventListener('mousedown', outside);
  }, [onClose]);

  const pickExpression = (source: PickerSource, item: PickerExpression, pickedTab: PickerTab) => {
    const code = insertCode(item.name, source, pickedTab, centralId);
    if (!code) return;
    setRecent(rememberPick({ kind: 'expression', sourceUrl: source.url, tab: pickedTab, name: item.name, url: item.url }));
    onInsert(code);
  };
  const pickEmoji = (emoji: string, label: string) => {
    setRecent(rememberPick({ kind: 'emoji', emoji, label }));
    onInsert(emoji);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key !== 'Escape') return;
    event.preventDefault();
    event.stopPropagation();
    onClose();
  };
  const onSearchKey = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== 'ArrowDown') return;
    const first = root.current?.querySelector<HTMLButtonElement>('[data-picker-grid] button[tabindex="0"]');
    if (first) {
      event.preventDefault();
      first.focus();
    }
  };

  return (
    <div ref={root} role="dialog" aria-label={t('emotePicker.dialog')} className={styles.picker} data-picker="" onKeyDown={onKeyDown}>
      <div className={styles.top}>
        <div role="tablist" className={styles.tabs}>
          {TABS.map((name) => (
            <button key={name} type="button" role="tab" aria-selected={name === tab} className={classNames(styles.tab, name === tab && styles.tabSelected)} onClick={() => onTabChange(name)}>
              {t(`emotePicker.tabs.${name}`)}
            </button>
          ))}
        </div>
        <input
          type="search"
          className={styles.search}
          aria-label={t('emotePicker.search')}
          placeholder={t('emotePicker.search')}
          value={search}
          autoFocus
          onChange={(event) => setSearch(event.target.value)}
          onKeyDown={onSearchKey}
        />
      </div>
      <div className={styles.body}>
        <SourceRail sources={tabSources} selected={selected?.url ?? null} allowed={allowed} onSelect={(source) => usePickerManifests.getState().select(source.url)} />
        <div className={styles.content}>
          {!search.trim() && (
            <RecentRow
              picks={recent}
              tab={tab}
              usable={(url) => tabSources.some((source) => source.url === url && allowed(source))}
              onEmoji={pickEmoji}
              onExpression={(pick) => {
                const source = tabSources.find((candidate) => candidate.url === pick.sourceUrl);
                if (source) pickExpression(source, pick, pick.tab);
              }}
            />
          )}
          {selected?.isDefault ? (
            <EmojiPanel search={search} onPick={(entry) => pickEmoji(entry.emoji, entry.label)} />
          ) : selected ? (
            <ExpressionPanel source={selected} tab={tab} search={search} onPick={(item) => pickExpression(selected, item, tab)} />
          ) : null}
        </div>
      </div>
    </div>
  );
}
