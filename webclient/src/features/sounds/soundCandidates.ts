import { publicAssetUrl } from '../../storage/assetUrl';
import { SOUND_FILES, type SoundEventType } from './soundFiles';

/** MP3 first, Ogg second: the order in which the player tries them. */
export function soundCandidates(type: SoundEventType): string[] {
  const base = SOUND_FILES[type];
  return [publicAssetUrl(`sounds/${base}.mp3`), publicAssetUrl(`sounds/${base}.ogg`)];
}
