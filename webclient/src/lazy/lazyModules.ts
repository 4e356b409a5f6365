import { lazy, type ComponentType, type LazyExoticComponent } from 'react';

// Screens loaded on demand, each in a chunk of its own.
export const LAZY_MODALS = {
  ServerSettingsModal: lazy(() => import('../features/realmAdmin/ServerSettingsModal')),
  EditChannelModal: lazy(() => import('../features/channels/EditChannelModal')),
  WebhookManager: lazy(() => import('../features/webhooks/WebhookManager')),
  CreateInviteModal: lazy(() => import('../features/invites/CreateInviteModal')),
  CreateChannelModal: lazy(() => import('../features/channels/CreateChannelModal')),
  EditCategoryModal: lazy(() => import('../features/channels/EditCategoryModal')),
  CreateCategoryModal: lazy(() => import('../features/channels/CreateCategoryModal')),
  DeleteCategoryDialog: lazy(() => import('../features/channels/DeleteCategoryDialog')),
  DeleteChannelDialog: lazy(() => import('../features/channels/DeleteChannelDialog')),
  KickMemberDialog: lazy(() => import('../features/moderation/KickMemberDialog')),
  BanMemberDialog: lazy(() => import('../features/moderation/BanMemberDialog')),
  ImageCropModal: lazy(() => import('../features/media/ImageCropModal')),
  ProfileSettingsModal: lazy(() => import('../features/profileSettings/ProfileSettingsModal')),
  ProfileViewerModal: lazy(() => import('../features/profiles/ProfileViewerModal')),
  FriendsModal: lazy(() => import('../features/friends/FriendsModal')),
  ViewAsRoleModal: lazy(() => import('../features/roles/ViewAsRoleModal')),
  BotConsentModal: lazy(() => import('../features/bots/BotConsentModal')),
} satisfies Record<string, LazyExoticComponent<ComponentType>>;

export type LazyModalName = keyof typeof LAZY_MODALS;

export const isLazyModalName = (name: string | null): name is LazyModalName => name != null && name in LAZY_MODALS;

export const InvitePage = lazy(() => import('../features/invites/InvitePage'));
export const WebAuthnRegisterPage = lazy(() => import('../features/passkeys/WebAuthnRegisterPage'));
export const WebAuthnDeviceApprovalPage = lazy(() => import('../features/passkeys/WebAuthnDeviceApprovalPage'));
export const ScreenshareWizard = lazy(() => import('../wizard/ScreenshareWizard'));
