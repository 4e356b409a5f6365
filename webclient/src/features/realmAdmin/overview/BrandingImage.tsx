import { Suspense, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { errorText } from '../../../api/httpClient';
import { removeRealmImage, uploadRealmImage } from '../../../api/endpoints/realmSettings';
import { iconUrl } from '../../../session/servers/serverEntry';
import { Button, settingsStyles } from '../../../ui';
import { classNames } from '../../../ui/classNames';
import { mediaArea } from '../../media';
import styles from '../sections.module.css';

const ImageCropModal = mediaArea.modals.ImageCropModal;
const ACCEPTED = 'image/png,image/apng,image/jpeg,image/gif,.png,.apng,.jpg,.jpeg,.gif';

const CROP = {
  icon: { aspect: 1, width: 512, height: 512, round: true, titleKey: 'realmAdmin.overview.cropIcon' },
  banner: { aspect: 8 / 3, width: 1600, height: 600, round: false, titleKey: 'realmAdmin.overview.cropBanner' },
} as const;

/** The realm's icon or banner: a preview, a new image through the crop dialog, or none. */
export function BrandingImage({ serverUrl, kind, path, onChange }: { serverUrl: string; kind: 'icon' | 'banner'; path: string | null; onChange: (path: string | null) => void }) {
  const { t } = useTranslation();
  const input = useRef<HTMLInputElement>(null);
  const [chosen, setChosen] = useState<File | null>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const label = t(kind === 'icon' ? 'realmAdmin.overview.icon' : 'realmAdmin.overview.banner');
  const kindWord = t(kind === 'icon' ? 'realmAdmin.overview.iconWord' : 'realmAdmin.overview.bannerWord');
  const crop = CROP[kind];
  const shown = iconUrl(serverUrl, path);

  const upload = async (file: File) => {
    setChosen(null);
    setBusy(true);
    setError(null);
    try {
      const answer = await uploadRealmImage(serverUrl, kind, file);
      const next = answer[kind === 'icon' ? 'serverIcon' : 'serverBanner'];
      onChange(typeof next === 'string' ? next : null);
    } catch (thrown) {
      setError(errorText(thrown, t('realmAdmin.overview.uploadFailed', { kind: kindWord })));
    } finally {
      setBusy(false);
    }
  };

  const remove = async () => {
    setBusy(true);
    setError(null);
    try {
      await removeRealmImage(serverUrl, kind);
      onChange(null);
    } catch (thrown) {
      setError(errorText(thrown, t('realmAdmin.overview.removeFailed', { kind: kindWord })));
    } finally {
      setBusy(false);
    }
  };

  return (
    <div className={settingsStyles.field}>
      <span className={settingsStyles.label}>{label}</span>
      <div className={settingsStyles.row}>
        <div className={classNames(styles.imagePreview, kind === 'icon' ? styles.iconPreview : styles.bannerPreview)}>
          {shown ? <img src={shown} alt={label} /> : t('realmAdmin.overview.noImage')}
        </div>
        <div className={settingsStyles.row}>
          <Button size="small" disabled={busy} onClick={() => input.current?.click()} aria-label={`${path ? t('realmAdmin.overview.change') : t('realmAdmin.overview.upload')}: ${label}`}>
            {busy ? t('realmAdmin.overview.uploading') : path ? t('realmAdmin.overview.change') : t('realmAdmin.overview.upload')}
          </Button>
          {path && (
            <Button size="small" variant="ghost" disabled={busy} onClick={() => void remove()} aria-label={`${t('realmAdmin.overview.remove')}: ${label}`}>
              {t('realmAdmin.overview.remove')}
            </Button>
          )}
        </div>
      </div>
      <input
        ref={input}
        type="file"
        accept={ACCEPTED}
        hidden
        aria-label={label}
        onChange={(event) => {
          const file = event.target.files?.[0];
          event.target.value = '';
          if (file) setChosen(file);
        }}
      />
      {error && <p className={settingsStyles.error} role="alert">{error}</p>}
      {chosen && (
        <Suspense fallback={null}>
          <ImageCropModal
            file={chosen}
            title={t(crop.titleKey)}
            aspect={crop.aspect}
            outputWidth={crop.width}
            outputHeight={crop.height}
            round={crop.round}
            onCropped={(file: File) => void upload(file)}
            onClose={() => setChosen(null)}
          />
        </Suspense>
      )}
    </div>
  );
}
