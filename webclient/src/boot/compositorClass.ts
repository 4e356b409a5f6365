import type { ScreenShareVideoEncodingReport } from '../bridge/types';

export const COMPOSITOR_CLASSES = ['compositor-software', 'compositor-d3d11', 'compositor-vulkan', 'compositor-browser'] as const;
export type CompositorClass = (typeof COMPOSITOR_CLASSES)[number];

/** Which compositor the desktop window reports, as one body class. */
export function compositorClassFor(report: ScreenShareVideoEncodingReport | undefined, inDesktopShell: boolean): CompositorClass {
  if (!inDesktopShell) return 'compositor-browser';
  if (report?.diagnostics?.chromiumGpuCompositing !== 'enabled') return 'compositor-software';
  const backend = report.applied?.encoderBackend ?? report.encoderBackend;
  if (backend === 'd3d11') return 'compositor-d3d11';
  if (backend === 'vulkan') return 'compositor-vulkan';
  return 'compositor-software';
}

export function applyCompositorClass(className: CompositorClass, body: HTMLElement = document.body): void {
  COMPOSITOR_CLASSES.forEach((name) => body.classList.toggle(name, name === className));
}
