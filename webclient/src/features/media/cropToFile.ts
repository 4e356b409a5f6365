import { visibleSourceRect, type Offset, type Size } from './cropGeometry';

/** Draws what the viewport shows onto a canvas of the output size and hands it back as a PNG file. */
export async function cropToFile(
  image: HTMLImageElement,
  view: { offset: Offset; viewport: Size; scale: number },
  output: Size,
  name: string,
): Promise<File> {
  const canvas = document.createElement('canvas');
  canvas.width = output.width;
  canvas.height = output.height;
  const context = canvas.getContext('2d');
  if (!context) throw new Error('canvas unavailable');
  const natural = { width: image.naturalWidth, height: image.naturalHeight };
  const source = visibleSourceRect(view.offset, natural, view.viewport, view.scale);
  context.imageSmoothingQuality = 'high';
  context.drawImage(image, source.x, source.y, source.width, source.height, 0, 0, output.width, output.height);
  const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/png'));
  if (!blob) throw new Error('the image could not be encoded');
  return new File([blob], name, { type: 'image/png' });
}
