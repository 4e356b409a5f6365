import { useAuthStore } from '../../stores/authStore';
import { hasChannelPermission, ownerOrHas, type PermissionChannel } from './memberChecks';

/** Whether the signed-in user may use a control gated by `wanted` (in `channel` when given). */
export function useCan(wanted: bigint, channel?: PermissionChannel | null): boolean {
  return useAuthStore((state) => hasChannelPermission(state.user, channel, wanted));
}

/** The same for controls the realm's owner may always use. */
export function useOwnerOrCan(wanted: bigint, channel?: PermissionChannel | null): boolean {
  return useAuthStore((state) => ownerOrHas(state.user, wanted, channel));
}
