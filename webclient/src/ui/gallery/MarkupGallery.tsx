// Every construct of the message renderer on one page, for review screenshots and for the
// browser test that renders them under the content security policy. The realm address
// comes from ?realm= (the test answers its requests).
import { MediaViewerHost, MessageMarkup, setMarkupConfig } from '../../features/markup';
import { useServerStore } from '../../stores/serverStore';
import styles from './MarkupGallery.module.css';

const params = new URLSearchParams(window.location.search);
const realm = params.get('realm') ?? 'http://realm.test';
setMarkupConfig({ publicWebOrigin: 'https://wrenhold.test' });
useServerStore.getState().setActiveServerUrl(realm);

// A worst case for the parsers: 100 KB of unmatched delimiters, code starts and openings.
const STRESS = `${'**__~~||*`:[['.repeat(8_000)}${'a'.repeat(20_000)}`;

const SAMPLES: { id: string; author: string; text: string; attachments?: { url: string; name: string; mime: string; nsfw_tags?: string[] }[] }[] = [
  { id: 'headings', author: 'Wren', text: '# Release notes\n## What changed\n### Small things\n**Bold**, *italic*, ***both***, __underline__, ~~struck~~, `inline code` and a ||hidden surprise||.' },
  { id: 'quotes', author: 'Wren', text: 'Unmatched stays as typed: **bold *and italic*** and a lone ~~ here.\n> A quoted line\nBack to normal.\n>>> Everything from here\nis quoted too.' },
  { id: 'code', author: 'Robin', text: '```\nfunction greet(name) {\n  return `hello ${name}`;\n}\n```' },
  { id: 'emotesAlone', author: 'Robin', text: ':wave: :pog: :wave:' },
  { id: 'emotesInText', author: 'Finch', text: 'Emotes in a sentence :wave: :pog: next to words, a sticker :sticker:party: and emoji :thumbsup: :skull: :tada:' },
  { id: 'links', author: 'Finch', text: 'Links: https://example.org/docs, [the guide](https://example.org/guide) and an invite https://wrenhold.test/invite/lantern' },
  { id: 'invite', author: 'Finch', text: 'Join us https://wrenhold.test/invite/lantern' },
  { id: 'image', author: 'Lark', text: `${realm}/media/sunset.png` },
  { id: 'preview', author: 'Lark', text: 'Read this https://news.test/story' },
  { id: 'youtube', author: 'Lark', text: 'https://www.youtube.com/watch?v=dQw4w9WgXcQ' },
  { id: 'voice', author: 'Lark', text: 'Voice note' + ` ${realm}/media/voice.wav` },
  { id: 'forwarded', author: 'Heron', text: JSON.stringify({ __wrenhold_fwd__: { s: 'Lantern Hall', t: 1_765_000_000, u: `${realm}/media/sunset.png` } }) },
  {
    id: 'attachments', author: 'Heron',
    text: 'Two attachments: <img1> <img2>',
    attachments: [
      { url: '/media/sunset.png', name: 'sunset.png', mime: 'image/png' },
      { url: '/media/sunset.png', name: 'gore.png', mime: 'image/png', nsfw_tags: ['gore', 'flashing_lights'] },
    ],
  },
  { id: 'hostile', author: 'Mallory', text: '<script>alert(1)</script> <img src=x onerror=alert(1)> [click](javascript:alert(1)) javascript:alert(1) [[emote:x|javascript:alert(1)]] &lt;b&gt;' },
];

// ?messages=N: N messages cycling through the samples, for measuring a long channel; ?empty=1:
// no message at all, the floor those measurements are read against.
const repeated = Number(params.get('messages') ?? 0);
const samples = params.get('empty')
  ? []
  : params.get('stress')
  ? [{ id: 'stress', author: 'Stress', text: STRESS }]
  : repeated > 0
    ? Array.from({ length: repeated }, (_, index) => ({ ...SAMPLES[index % SAMPLES.length], id: `m${index}` }))
    : SAMPLES;

export function MarkupGallery() {
  return (
    <main className={styles.page} aria-label="Markup">
      {samples.map((sample) => (
        <article key={sample.id} className={styles.message} data-sample={sample.id}>
          <span className={styles.author}>{sample.author}</span>
          <MessageMarkup text={sample.text} realmAddress={realm} attachments={'attachments' in sample ? sample.attachments : undefined} senderName={sample.author} />
        </article>
      ))}
      <MediaViewerHost />
    </main>
  );
}
