import { useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, Dialog } from '../../ui';
import type { ModalControls } from '../featureArea';
import { fileIsAnimated } from './animatedImage';
import { clampOffset, coverScale, croppedFileName, MAX_ZOOM, MIN_ZOOM, viewportSize, type Offset, type Size } from './cropGeometry';
import { cropToFile } from './cropToFile';
import styles from './ImageCropModal.module.css';

export interface ImageCropModalProps {
  file: File;
  title: string;
  /** Width divided by height of the result. */
  aspect: number;
  outputWidth: number;
  outputHeight: number;
  /** A circular guide (icons) rather than a rectangle. */
  round?: boolean;
  onCropped: (file: File) => void;
}

const KEY_STEP = 10;

/** Frames an image by dragging and zooming; animated images go through untouched. */
export default function ImageCropModal({ file, title, aspect, outputWidth, outputHeight, round = false, onCropped, onClose }: ImageCropModalProps & ModalControls) {
  const { t } = useTranslation();
  const viewport = useMemo(() => viewportSize(aspect), [aspect]);
  const source = useMemo(() => URL.createObjectURL(file), [file]);
  const image = useRef<HTMLImageElement>(null);
  const [natural, setNatural] = useState<Size | null>(null);
  const [zoom, setZoom] = useState(MIN_ZOOM);
  const [offset, setOffset] = useState<Offset>({ x: 0, y: 0 });
  const [busy, setBusy] = useState(false);
  const [failed, setFailed] = useState(false);
  const drag = useRef<{ pointer: number; x: number; y: number; from: Offset } | null>(null);

  const scale = natural ? coverScale(natural, viewport, zoom) : 1;
  const place = (next: Offset, atScale = scale) => natural && setOffset(clampOffset(next, natural, viewport, atScale));

  const changeZoom = (next: number) => {
    setZoom(next);
    if (natural) setOffset((current) => clampOffset(current, natural, viewport, coverScale(natural, viewport, next)));
  };

  const apply = async () => {
    setBusy(true);
    try {
      if (await fileIsAnimated(file)) {
        onCropped(file);
      } else if (image.current && natural) {
        onCropped(await cropToFile(image.current, { offset, viewport, scale }, { width: outputWidth, height: outputHeight }, croppedFileName(file.name)));
      }
      onClose();
    } catch {
      setFailed(true);
      setBusy(false);
    }
  };

  const onKeyDown = (event: React.KeyboardEvent) => {
    const moves: Record<string, Offset> = { ArrowLeft: { x: -KEY_STEP, y: 0 }, ArrowRight: { x: KEY_STEP, y: 0 }, ArrowUp: { x: 0, y: -KEY_STEP }, ArrowDown: { x: 0, y: KEY_STEP } };
    const move = moves[event.key];
    if (!move) return;
    event.preventDefault();
    place({ x: offset.x + move.x, y: offset.y + move.y });
  };

  const shownWidth = natural ? natural.width * scale : viewport.width;
  const shownHeight = natural ? natural.height * scale : viewport.height;

  return (
    <Dialog
      open
      title={title}
      onClose={onClose}
      actions={
        <>
          <Button variant="ghost" onClick={onClose}>{t('media.crop.cancel')}</Button>
          <Button variant="primary" disabled={busy || !natural} onClick={() => void apply()}>{busy ? t('media.crop.applying') : t('media.crop.apply')}</Button>
        </>
      }
    >
      <div className={styles.body}>
        <div
          className={styles.viewport}
          style={{ width: viewport.width, height: viewport.height }}
          role="group"
          tabIndex={0}
          aria-label={t('media.crop.preview')}
          onKeyDown={onKeyDown}
          onPointerDown={(event) => {
            event.currentTarget.setPointerCapture?.(event.pointerId);
            drag.current = { pointer: event.pointerId, x: event.clientX, y: event.clientY, from: offset };
          }}
          onPointerMove={(event) => {
            const start = drag.current;
            if (start?.pointer === event.pointerId) place({ x: start.from.x + event.clientX - start.x, y: start.from.y + event.clientY - start.y });
          }}
          onPointerUp={() => {
            drag.current = null;
          }}
          onPointerCancel={() => {
            drag.current = null;
          }}
        >
          <img
            ref={image}
            src={source}
            alt=""
            draggable={false}
            style={{ width: shownWidth, height: shownHeight, transform: `translate(calc(-50% + ${offset.x}px), calc(-50% + ${offset.y}px))` }}
            // Once decoded the picture no longer needs its address (an unmount-time release would
            // also fire on the development double mount and leave the image without one).
            onLoad={(event) => {
              setNatural({ width: event.currentTarget.naturalWidth || 1, height: event.currentTarget.naturalHeight || 1 });
              URL.revokeObjectURL(source);
            }}
            onError={() => {
              setFailed(true);
              URL.revokeObjectURL(source);
            }}
          />
          <span className={round ? styles.roundMask : styles.rectMask} aria-hidden="true" />
        </div>
        <p className={styles.hint}>{t('media.crop.hint')}</p>
        <label className={styles.zoom}>
          {t('media.crop.zoom')}
          <input type="range" min={MIN_ZOOM} max={MAX_ZOOM} step={0.01} value={zoom} onChange={(event) => changeZoom(Number(event.target.value))} />
        </label>
        {failed && <p className={styles.error} role="alert">{t('media.crop.loadFailed')}</p>}
      </div>
    </Dialog>
  );
}
