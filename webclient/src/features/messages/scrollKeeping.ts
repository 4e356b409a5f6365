// When the list asks for older history. Keeping the reader's row in place while a page is
// prepended, and following new messages from the bottom, is the virtualiser's own work
// (anchored to the end); this decides only when to page.

/** Within this many pixels of the end counts as "at the bottom". */
export const BOTTOM_SLACK_PX = 48;
/** Within this many pixels of the top the next older page is asked for. */
export const TOP_SLACK_PX = 200;

export interface ScrollMetrics {
  scrollTop: number;
  scrollHeight: number;
  clientHeight: number;
}

export const isNearBottom = (m: ScrollMetrics, slack = BOTTOM_SLACK_PX) => m.scrollHeight - m.scrollTop - m.clientHeight <= slack;

/**
 * Whether to ask for the page before the oldest loaded message, as long as older history may
 * exist and no request is running: after the reader scrolled near the top, or whenever the
 * loaded messages do not fill the view (no scrolling could bring the reader there). A list
 * that has just been drawn sits at the top until it is moved to its end, so being near the
 * top counts only when the reader scrolled.
 */
export function wantsOlderPage(m: ScrollMetrics, list: { hasMore: boolean | undefined; loading: boolean }, scrolled: boolean): boolean {
  if (list.loading || list.hasMore !== true) return false;
  return m.scrollHeight <= m.clientHeight || (scrolled && m.scrollTop <= TOP_SLACK_PX);
}
