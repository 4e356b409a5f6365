import { describe, expect, it } from 'vitest';
import { applyCompositorClass, compositorClassFor } from './compositorClass';

describe('compositorClassFor', () => {
  it.each([
    ['no bridge', undefined, false, 'compositor-browser'],
    ['no report', undefined, true, 'compositor-software'],
    ['GPU compositing off', { diagnostics: { chromiumGpuCompositing: 'disabled' }, encoderBackend: 'd3d11' }, true, 'compositor-software'],
    ['applied d3d11', { diagnostics: { chromiumGpuCompositing: 'enabled' }, applied: { encoderBackend: 'd3d11' } }, true, 'compositor-d3d11'],
    ['top-level vulkan', { diagnostics: { chromiumGpuCompositing: 'enabled' }, encoderBackend: 'vulkan' }, true, 'compositor-vulkan'],
    ['applied wins', { diagnostics: { chromiumGpuCompositing: 'enabled' }, applied: { encoderBackend: 'vulkan' }, encoderBackend: 'd3d11' }, true, 'compositor-vulkan'],
    ['other backend', { diagnostics: { chromiumGpuCompositing: 'enabled' }, encoderBackend: 'auto' }, true, 'compositor-software'],
  ])('%s', (_name, report, desktop, expected) => {
    expect(compositorClassFor(report, desktop)).toBe(expected);
  });

  it('leaves exactly one compositor class on the body', () => {
    const body = document.createElement('body');
    applyCompositorClass('compositor-d3d11', body);
    applyCompositorClass('compositor-software', body);
    expect(body.className).toBe('compositor-software');
  });
});
