// Probes the chat benchmark installs in the page before the client runs: they find the message
// list and the channel buttons by their accessible names and time what happens in frames.
// In the page: the list is the element with role "log" whose accessible name is "Messages".
export function installProbes() {
  const nameOf = (element) => {
    const label = element.getAttribute('aria-label');
    if (label) return label.trim();
    const ids = (element.getAttribute('aria-labelledby') ?? '').split(/\s+/).filter(Boolean);
    return ids.map((id) => document.getElementById(id)?.textContent?.trim() ?? '').join(' ');
  };
  // A client may keep other channels' lists mounted but hidden: only a shown one counts.
  const findLog = () =>
    [...document.querySelectorAll('[role="log"]')].find((element) => nameOf(element) === 'Messages' && element.getClientRects().length > 0) ?? null;
  const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => resolve(performance.now())));
  const shows = (log, text) => [...log.querySelectorAll('article')].some((article) => article.textContent?.includes(text));
  const scrollerOf = (log) => {
    const scrolls = (element) => element.scrollHeight > element.clientHeight + 4 && /auto|scroll/.test(getComputedStyle(element).overflowY);
    if (scrolls(log)) return log;
    const inside = [...log.querySelectorAll('*')].find(scrolls);
    if (inside) return inside;
    for (let element = log.parentElement; element; element = element.parentElement) if (scrolls(element)) return element;
    return null;
  };

  window.__chatBench = {
    /**
     * Clicks the channel's button and resolves with `{ ms }` until the frame after its log shows
     * `text`, else with what the page showed instead: no log, or the texts of its last articles.
     */
    async switchTo(button, text, timeoutMs) {
      const started = performance.now();
      button.click();
      for (;;) {
        const now = await nextFrame();
        const log = findLog();
        if (log && shows(log, text)) return { ms: (await nextFrame()) - started };
        if (now - started > timeoutMs) {
          const shown = log ? [...log.querySelectorAll('article')].slice(-3).map((article) => article.textContent?.trim().slice(0, 80)) : null;
          return { error: log ? 'not-shown' : 'no-log', shown };
        }
      }
    },
    heap() {
      return performance.memory?.usedJSHeapSize ?? null;
    },
    collect() {
      if (typeof window.gc === 'function') window.gc();
    },
    /**
     * Scrolls the log up by `step` px a frame until its article showing `firstText` is drawn and the
     * scroll sits at the top; records every frame's delta. Older pages load on the way, as a reader
     * would meet them.
     */
    async scrollToTop(firstText, step, timeoutMs) {
      const log = findLog();
      if (!log) return { error: 'no-log' };
      const scroller = scrollerOf(log);
      if (!scroller) return { error: 'no-scroller' };
      scroller.scrollTop = scroller.scrollHeight;
      await nextFrame();
      const deltas = [];
      const started = performance.now();
      let last = await nextFrame();
      for (;;) {
        scroller.scrollTop = Math.max(0, scroller.scrollTop - step);
        const now = await nextFrame();
        deltas.push(now - last);
        last = now;
        if (scroller.scrollTop === 0 && shows(log, firstText)) break;
        if (now - started > timeoutMs) return { error: 'timeout', deltas, seconds: (now - started) / 1000 };
      }
      return { deltas, seconds: (performance.now() - started) / 1000 };
    },
  };
}
