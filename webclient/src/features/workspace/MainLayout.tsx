import { isCentralAccount, useAuthStore } from '../../stores/authStore';
import { ConnectionBars } from '../connection';
import { useServerStore } from '../../stores/serverStore';
import { WorkspaceBanners } from './Banners';
import { CentralHome } from './CentralHome';
import { RealmView } from './RealmView';
import { ServerRail } from './ServerRail';
import { TrustPrompt } from './TrustPrompt';
import styles from './Workspace.module.css';

/** The signed-in client: server rail, then the open realm or, for a central account, its home. */
export function MainLayout() {
  const central = useAuthStore(isCentralAccount);
  const localServerUrl = useAuthStore((state) => state.serverUrl);
  const active = useServerStore((state) => state.activeServerUrl);
  const realmUrl = central ? active : (active ?? localServerUrl);
  return (
    <div className={styles.layout}>
      <WorkspaceBanners />
      <ConnectionBars />
      <div className={styles.body}>
        <ServerRail />
        {realmUrl ? <RealmView key={realmUrl} url={realmUrl} /> : <CentralHome />}
      </div>
      <TrustPrompt />
    </div>
  );
}
