import { normalizeUserVolumes } from '../../../settings/normalize';

/**
 * A volume map as it may be stored or sent: user id → integer percentage 0..300, holding
 * only entries that differ from the default (50). Ids that are empty are dropped too.
 */
export function normalizeVolumes(value: unknown): Record<string, number> {
  const volumes = normalizeUserVolumes(value);
  for (const userId of Object.keys(volumes)) {
    if (userId.trim() === '') delete volumes[userId];
  }
  return volumes;
}
