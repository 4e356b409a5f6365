// The made-up realm and outside sites that the markup page of the component gallery talks to,
// for the markup browser test and the renderer benchmark: nothing leaves the machine.
export const FAKE_REALM = 'http://realm.test';

const SVG = '<svg xmlns="http://www.w3.org/2000/svg" width="320" height="180"><defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#f59e0b"/><stop offset="1" stop-color="#7c3aed"/></linearGradient></defs><rect width="320" height="180" fill="url(#g)"/><circle cx="160" cy="120" r="40" fill="#fde68a"/></svg>';
const emoteSvg = (colour, letter) =>
  `<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><rect width="64" height="64" rx="14" fill="${colour}"/><text x="32" y="44" font-size="34" text-anchor="middle" fill="#fff" font-family="sans-serif">${letter}</text></svg>`;

/** A second of a quiet-then-loud tone as 8 kHz 16-bit mono WAV. */
function voiceWav() {
  const rate = 8_000;
  const samples = new Int16Array(rate);
  for (let at = 0; at < samples.length; at += 1) samples[at] = Math.round(Math.sin(at / 3) * 12_000 * (at / samples.length));
  const header = Buffer.alloc(44);
  header.write('RIFF', 0);
  header.writeUInt32LE(36 + samples.byteLength, 4);
  header.write('WAVEfmt ', 8);
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20);
  header.writeUInt16LE(1, 22);
  header.writeUInt32LE(rate, 24);
  header.writeUInt32LE(rate * 2, 28);
  header.writeUInt16LE(2, 32);
  header.writeUInt16LE(16, 34);
  header.write('data', 36);
  header.writeUInt32LE(samples.byteLength, 40);
  return Buffer.concat([header, Buffer.from(samples.buffer)]);
}

const CORS = { 'Access-Control-Allow-Origin': '*' };
const json = (body) => ({ status: 200, headers: { ...CORS, 'Content-Type': 'application/json' }, body: JSON.stringify(body) });
const svg = (body) => ({ status: 200, headers: { ...CORS, 'Content-Type': 'image/svg+xml' }, body });

/** What the realm and the outside sites answer; nothing leaves the machine. */
export function answerFakeSite(url) {
  if (url.origin === FAKE_REALM) {
    if (url.pathname === '/api/expressions/manifest') {
      return json({
        emotes: [{ name: 'wave', file_url: '/ugc/expressions/wave.svg' }, { name: 'pog', file_url: '/ugc/expressions/pog.svg' }],
        stickers: [{ name: 'party', file_url: '/ugc/expressions/party.svg' }],
      });
    }
    if (url.pathname === '/api/embeds' && url.searchParams.get('url') !== 'https://news.test/story') return json({ embed: null });
    if (url.pathname === '/api/embeds') return json({ embed: { siteName: 'News Test', title: 'Lanterns light up the harbour', description: 'A long evening of lights on the water.', image: '/media/sunset.png' } });
    if (url.pathname === '/api/profile/content-social-preferences') return json({ allowNsfw: true, nsfwLewds: false, nsfwBlood: false, nsfwGore: false });
    if (url.pathname === '/ugc/expressions/wave.svg') return svg(emoteSvg('#2563eb', 'W'));
    if (url.pathname === '/ugc/expressions/pog.svg') return svg(emoteSvg('#db2777', 'P'));
    if (url.pathname === '/ugc/expressions/party.svg') return svg(emoteSvg('#16a34a', '!'));
    if (url.pathname === '/media/sunset.png') return svg(SVG);
    if (url.pathname === '/media/voice.wav') return { status: 200, headers: { ...CORS, 'Content-Type': 'audio/wav' }, body: voiceWav() };
    return { status: 404, headers: CORS, body: '' };
  }
  if (url.hostname === 'www.youtube.com') return { status: 200, headers: { 'Content-Type': 'text/html' }, body: '<!doctype html><body style="margin:0;background:#111;color:#eee;font:16px sans-serif;display:grid;place-items:center;height:100vh">player</body>' };
  return null;
}
