import { describe, expect, it } from 'vitest';
import { isNearBottom, wantsOlderPage } from './scrollKeeping';

describe('wantsOlderPage', () => {
  const scrolled = (scrollTop: number) => ({ scrollTop, scrollHeight: 5_000, clientHeight: 600 });
  it.each([
    { name: 'scrolled near the top with more history', metrics: scrolled(150), hasMore: true, loading: false, scroll: true, wanted: true },
    { name: 'scrolled, far from the top', metrics: scrolled(1_000), hasMore: true, loading: false, scroll: true, wanted: false },
    { name: 'near the top but only just drawn', metrics: scrolled(0), hasMore: true, loading: false, scroll: false, wanted: false },
    { name: 'near the top while a page loads', metrics: scrolled(0), hasMore: true, loading: true, scroll: true, wanted: false },
    { name: 'at the start of the history', metrics: scrolled(0), hasMore: false, loading: false, scroll: true, wanted: false },
    { name: 'before the first page answered', metrics: scrolled(0), hasMore: undefined, loading: false, scroll: true, wanted: false },
    { name: 'a short list that does not fill the view', metrics: { scrollTop: 0, scrollHeight: 400, clientHeight: 600 }, hasMore: true, loading: false, scroll: false, wanted: true },
  ])('$name', ({ metrics, hasMore, loading, scroll, wanted }) => {
    expect(wantsOlderPage(metrics, { hasMore, loading }, scroll)).toBe(wanted);
  });
});

describe('isNearBottom', () => {
  it.each([
    [4_400, true],
    [4_352, true],
    [4_351, false],
  ])('scrolled to %i of 5000 in a 600 view: %s', (scrollTop, near) => {
    expect(isNearBottom({ scrollTop, scrollHeight: 5_000, clientHeight: 600 })).toBe(near);
  });
});
