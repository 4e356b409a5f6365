import {
  Bot,
  ClipboardList,
  Clapperboard,
  FileInput,
  Hand,
  LayoutDashboard,
  Link2,
  ScrollText,
  Shield,
  Smile,
  Users,
  Webhook,
  type LucideIcon,
} from 'lucide-react';
import { Suspense, useState, type ComponentType } from 'react';
import { useTranslation } from 'react-i18next';
import { useAuthStore } from '../../stores/authStore';
import { Button, Dialog } from '../../ui';
import { BotsSection } from '../bots';
import type { ModalControls } from '../featureArea';
import { RolesSection } from '../roles';
import { TemplateImportSection } from '../templates';
import { WebhooksSection } from '../webhooks';
import { WelcomeSection } from '../welcome';
import styles from './RealmSettingsNav.module.css';
import type { RealmSettingsSectionProps } from './sectionProps';
import { visibleSections, type RealmSettingsSectionId } from './sectionTable';
import { AuditLogSection } from './sections/AuditLogSection';
import { ExpressionsSection } from './sections/ExpressionsSection';
import { InvitesSection } from './sections/InvitesSection';
import { MembersSection } from './sections/MembersSection';
import { ModerationSection } from './sections/ModerationSection';
import { OverviewSection } from './sections/OverviewSection';
import { TheaterCookiesSection } from './sections/TheaterCookiesSection';

const SECTION_VIEWS: Record<RealmSettingsSectionId, { icon: LucideIcon; view: ComponentType<RealmSettingsSectionProps> }> = {
  overview: { icon: LayoutDashboard, view: OverviewSection },
  roles: { icon: Shield, view: RolesSection },
  members: { icon: Users, view: MembersSection },
  moderation: { icon: Hand, view: ModerationSection },
  auditLog: { icon: ClipboardList, view: AuditLogSection },
  invites: { icon: Link2, view: InvitesSection },
  expressions: { icon: Smile, view: ExpressionsSection },
  webhooks: { icon: Webhook, view: WebhooksSection },
  bots: { icon: Bot, view: BotsSection },
  theaterYoutubeCookies: { icon: Clapperboard, view: TheaterCookiesSection },
  welcome: { icon: ScrollText, view: WelcomeSection },
  template: { icon: FileInput, view: TemplateImportSection },
};

export interface ServerSettingsModalProps {
  serverUrl: string;
}

/** "Realm Settings": one list of sections beside the chosen section's screen. */
export default function ServerSettingsModal({ serverUrl, onClose }: ServerSettingsModalProps & ModalControls) {
  const { t } = useTranslation();
  const user = useAuthStore((state) => state.user);
  const welcomeEnabled = useAuthStore((state) => state.serverInfo?.welcomeBoardEnabled === true);
  const sections = visibleSections(user);
  const [chosen, setChosen] = useState<RealmSettingsSectionId>('overview');
  const current = sections.includes(chosen) ? chosen : sections[0];
  const Current = SECTION_VIEWS[current].view;
  return (
    <Dialog
      open
      size="wide"
      title={t('realmAdmin.title')}
      onClose={onClose}
      actions={<Button variant="primary" onClick={onClose}>{t('common.close')}</Button>}
    >
      <div className={styles.layout}>
        <nav className={styles.nav} aria-label={t('realmAdmin.sectionsLabel')}>
          {sections.map((id) => {
            const Icon = SECTION_VIEWS[id].icon;
            return (
              <button
                key={id}
                type="button"
                className={styles.navItem}
                aria-current={id === current ? 'page' : undefined}
                data-enabled={id === 'welcome' && welcomeEnabled ? 'true' : undefined}
                onClick={() => setChosen(id)}
              >
                <Icon size={16} aria-hidden="true" />
                {t(`realmAdmin.sections.${id}`)}
              </button>
            );
          })}
        </nav>
        <section className={styles.content} aria-label={t(`realmAdmin.sections.${current}`)}>
          <Suspense fallback={<p>{t('app.loading')}</p>}>
            <Current serverUrl={serverUrl} />
          </Suspense>
        </section>
      </div>
    </Dialog>
  );
}
