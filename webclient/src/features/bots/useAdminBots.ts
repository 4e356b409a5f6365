import { useCallback, useEffect, useState } from 'react';
import { listBots } from '../../api/endpoints/realmFeatures';
import { anyInstalling, INSTALLING_RELOAD_MS, readAdminBots, type AdminBot } from './botAdminModel';

type Fetched = { bots: AdminBot[]; failed: null } | { bots: null; failed: unknown };

const fetchBots = (): Promise<Fetched> =>
  listBots().then(
    (answer) => ({ bots: readAdminBots(answer), failed: null }),
    (failed: unknown) => ({ bots: null, failed }),
  );

/** The realm's bots, fetched again every few seconds while a plugin is installing. */
export function useAdminBots() {
  const [bots, setBots] = useState<AdminBot[] | null>(null);
  const [failed, setFailed] = useState<unknown>(null);

  const apply = useCallback((fetched: Fetched) => {
    // A failed reload keeps the list that was shown.
    if (fetched.bots) setBots(fetched.bots);
    setFailed(fetched.failed);
  }, []);
  const reload = useCallback(() => fetchBots().then(apply), [apply]);

  useEffect(() => {
    let live = true;
    void fetchBots().then((fetched) => live && apply(fetched));
    return () => {
      live = false;
    };
  }, [apply]);

  const installing = bots !== null && anyInstalling(bots);
  useEffect(() => {
    if (!installing) return undefined;
    const timer = window.setInterval(() => void reload(), INSTALLING_RELOAD_MS);
    return () => window.clearInterval(timer);
  }, [installing, reload]);

  /** Puts a bot the realm answered with into the list in place of its older copy. */
  const replace = useCallback((bot: AdminBot) => setBots((current) => (current ?? []).map((entry) => (entry.id === bot.id ? bot : entry))), []);
  return { bots, failed, reload, replace };
}
