// The content security policy on the built client in Chromium: what the build ships,
// what the server sends, that every route lives within it, and that what it forbids is
// blocked and reaches the client debug log.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { createServer as createNetServer } from 'node:net';
import { join } from 'node:path';
import { stripVTControlCharacters } from 'node:util';
import { after, before, describe, it } from 'node:test';
import { policyHeader, policyMetaContent } from '../src/securityPolicy/policyText.mjs';
import { inlineCodeIn, stringToCodeIn } from './codeScan.mjs';
import { HOOK_OPTIONS, TEST_OPTIONS, distDir, openHarness, skipSplash, webclientRoot } from './harness.mjs';
import { startStaticServer } from './staticServer.mjs';

describe('scan for code the policy forbids', () => {
  const cases = [
    ['eval("1+1")', ['eval']],
    ['x=1;eval (code)', ['eval']],
    ['S=new Function(""+S)', ['new Function']],
    ['Function("return this")()', ['Function called on a string']],
    ['setTimeout("tick()", 5)', ['a timer given a string']],
    ['page.evaluate(fn); retrieval(x); obj.eval(x); isFunction(x); new FunctionCall()', []],
    ['setTimeout(() => tick(), 5); typeof f === "function"', []],
  ];
  for (const [source, expected] of cases) {
    it(`finds ${expected.length ? expected.join(', ') : 'nothing'} in ${source}`, TEST_OPTIONS, () => {
      assert.deepEqual(stringToCodeIn(source).map((finding) => finding.split(':')[0]), expected);
    });
  }

  const documents = [
    ['<script>alert(1)</script>', ['inline script']],
    ['<script type="module">import "/x.js"</script>', ['inline script']],
    ['<img src="/a.png" onerror="alert(1)">', ['inline handler']],
    ['<a href="javascript:alert(1)">x</a>', ['javascript']],
    ['<style>body{}</style><div style="color:red">', ['inline <style> element', 'style attribute']],
    ['<script type="module" crossorigin src="/assets/index.js"></script><link rel="stylesheet" href="/a.css">', []],
  ];
  for (const [html, expected] of documents) {
    it(`finds ${expected.length ? expected.join(', ') : 'nothing'} in ${html}`, TEST_OPTIONS, () => {
      assert.deepEqual(inlineCodeIn(html).map((finding) => finding.split(':')[0]), expected);
    });
  }
});

describe('built client and the content security policy', () => {
  it('turns no string into code in any built script', TEST_OPTIONS, () => {
    const assets = join(distDir, 'assets');
    const findings = readdirSync(assets)
      .filter((name) => name.endsWith('.js'))
      .flatMap((name) => stringToCodeIn(readFileSync(join(assets, name), 'utf8')).map((finding) => `${name}: ${finding}`));
    assert.deepEqual(findings, []);
  });

  it('ships index.html with no inline code and the policy as its first meta after the charset', TEST_OPTIONS, () => {
    const html = readFileSync(join(distDir, 'index.html'), 'utf8');
    assert.deepEqual(inlineCodeIn(html), []);
    const head = html.slice(html.indexOf('<head>'), html.indexOf('</head>'));
    const tags = [...head.matchAll(/<(meta|link|script|base)\b[^>]*>/g)].map(([tag]) => tag);
    assert.match(tags[0], /<meta charset="UTF-8"/);
    assert.equal(tags[1], `<meta http-equiv="Content-Security-Policy" content="${policyMetaContent()}" />`);
    assert.doesNotMatch(policyMetaContent(), /frame-ancestors/, 'a meta policy cannot carry frame-ancestors');
    assert.match(policyHeader(), /frame-ancestors 'none'/);
  });

  const directives = (text) => new Map(text.split('; ').map((d) => [d.split(' ')[0], d.split(' ').slice(1)]));

  it('keeps scripts to the origin and shuts plugins, base, forms and framing', TEST_OPTIONS, () => {
    const policy = directives(policyHeader());
    const scripts = policy.get('script-src');
    assert.ok(scripts.includes("'self'"));
    for (const loose of ["'unsafe-inline'", "'unsafe-eval'", "'unsafe-hashes'", 'data:', 'blob:', 'http:', 'https:', '*']) {
      assert.ok(!scripts.includes(loose), `script-src allows ${loose}`);
    }
    assert.deepEqual(policy.get('object-src'), ["'none'"]);
    assert.deepEqual(policy.get('base-uri'), ["'self'"]);
    assert.deepEqual(policy.get('form-action'), ["'none'"]);
    assert.deepEqual(policy.get('frame-ancestors'), ["'none'"]);
    assert.ok(policy.get('frame-src').every((source) => source.startsWith('https://') && source !== 'https:'), 'frames only from named hosts');
    for (const scheme of ['http:', 'https:', 'ws:', 'wss:']) assert.ok(policy.get('connect-src').includes(scheme), `connect-src ${scheme}`);
  });

  it('gives the dev server leave for its nonce and blob: worker only', TEST_OPTIONS, () => {
    const shipped = directives(policyHeader());
    const dev = directives(policyHeader({ devServerNonce: 'abc' }));
    const added = [...dev].flatMap(([name, sources]) =>
      sources.filter((source) => !shipped.get(name).includes(source)).map((source) => `${name} ${source}`));
    assert.deepEqual(added.sort(), ["script-src 'nonce-abc'", "style-src 'nonce-abc'", 'worker-src blob:']);
    assert.deepEqual([...dev.keys()], [...shipped.keys()]);
  });
});

// Stands in for the shell's bridge with just the client debug log.
function recordClientDebugLog() {
  window.__clientDebugLog = [];
  window.electron = {
    clientDebugLog: (entry) => {
      window.__clientDebugLog.push(entry);
      return Promise.resolve(null);
    },
  };
}

const ROUTES = [
  ['/', 'Your communities, your servers.'],
  ['/channels/a/b', 'Your communities, your servers.'],
  // The invite page's heading names the invite's state: looking it up, or why it failed.
  ['/invite/abc123', 'invite'],
  ['/app/invite/abc123', 'Your communities, your servers.'],
  ['/webauthn/register/flow-1', 'Register a passkey'],
  ['/webauthn/device-approval/flow-1', 'Approve this device'],
  ['/webauthn/device-protection/flow-1', 'Protect this device'],
];

describe('content security policy in Chromium', () => {
  let harness;
  let foreign;
  before(async () => {
    harness = await openHarness();
    // Another origin with a script of its own: the same files on another port.
    foreign = await startStaticServer(distDir);
  }, HOOK_OPTIONS);
  after(async () => {
    await foreign?.close();
    await harness?.close();
  }, HOOK_OPTIONS);

  it('sends the policy header with the document', TEST_OPTIONS, async () => {
    const { page } = await harness.newPage(skipSplash);
    const response = await page.goto(harness.server.url('/channels/a/b'));
    assert.equal(response.headers()['content-security-policy'], policyHeader());
  });

  for (const [path, heading] of ROUTES) {
    it(`loads ${path} with no violation and no failed request`, TEST_OPTIONS, async () => {
      const { page, errors } = await harness.newPage(skipSplash);
      const failed = [];
      // Only the client's own origin: the invite page asks the central service, which this
      // static harness does not run.
      const own = (url) => new URL(url).origin === new URL(harness.server.url('/')).origin;
      page.on('requestfailed', (request) => own(request.url()) && failed.push(request.url()));
      page.on('response', (response) => response.status() >= 400 && own(response.url()) && failed.push(response.url()));
      await page.goto(harness.server.url(path));
      await page.getByRole('heading', { level: 1, name: heading }).waitFor();
      await page.waitForLoadState('networkidle');
      assert.deepEqual(failed, []);
      assert.deepEqual(errors, []);
      assert.deepEqual(harness.takeViolations(), []);
    });
  }

  it('loads the standalone wizard with no violation', TEST_OPTIONS, async () => {
    const { page } = await harness.newPage();
    await page.goto(harness.server.url('/?standalone=screenshare-wizard'));
    await page.getByTestId('screenshare-wizard').waitFor();
    await page.waitForLoadState('networkidle');
    assert.deepEqual(harness.takeViolations(), []);
  });

  // The zip library is built from its sources with a setImmediate that takes functions
  // only (vite.config.ts); its lazy chunk must still pack and unpack under the policy.
  it('packs and unpacks a zip with the built zip chunk', TEST_OPTIONS, async () => {
    const chunk = readdirSync(join(distDir, 'assets')).find((name) => /^jszip-[\w-]+\.js$/.test(name));
    assert.ok(chunk, 'the zip library has its own chunk');
    const { page } = await harness.newPage(skipSplash);
    await page.goto(harness.server.url('/'));
    await page.getByRole('heading', { level: 1 }).waitFor();
    const roundTrip = await page.evaluate(async (path) => {
      // The chunk's export names are the bundler's; find the class by what it can do.
      const zipClass = Object.values(await import(path))
        .flatMap((value) => [value, typeof value === 'function' && !value.prototype?.generateAsync ? value() : null])
        .map((value) => value?.default ?? value)
        .find((value) => typeof value === 'function' && typeof value.prototype?.generateAsync === 'function');
      if (!zipClass) return 'no zip class exported';
      const zip = new zipClass();
      zip.file('theme.json', '{"themeName":"x"}');
      const packed = await zip.generateAsync({ type: 'uint8array' });
      return (await zipClass.loadAsync(packed)).file('theme.json').async('string');
    }, `/assets/${chunk}`);
    assert.equal(roundTrip, '{"themeName":"x"}');
    assert.deepEqual(harness.takeViolations(), []);
  });

  it('blocks injected inline code and foreign scripts, and logs each to the client debug log', TEST_OPTIONS, async () => {
    const { page } = await harness.newPage(skipSplash, recordClientDebugLog);
    await page.goto(harness.server.url('/'));
    await page.getByRole('heading', { level: 1 }).waitFor();
    const foreignScript = foreign.url('/assets/forbidden.js');

    const ran = await page.evaluate(async (foreignUrl) => {
      const settle = () => new Promise((done) => setTimeout(done, 300));
      const inline = document.createElement('script');
      inline.textContent = 'window.__inlineRan = true;';
      document.body.append(inline);

      document.body.insertAdjacentHTML('beforeend', '<img id="probe" src="/favicon.svg" onload="window.__handlerRan = true">');

      const link = document.createElement('a');
      link.href = 'javascript:window.__javascriptUrlRan = true';
      document.body.append(link);
      link.click();

      setTimeout('window.__stringTimerRan = true', 0);

      const outside = document.createElement('script');
      outside.src = foreignUrl;
      const outcome = new Promise((done) => {
        outside.onload = () => done('loaded');
        outside.onerror = () => done('refused');
      });
      document.body.append(outside);
      const foreignOutcome = await outcome;
      await settle();
      return {
        inline: window.__inlineRan === true,
        handler: window.__handlerRan === true,
        javascriptUrl: window.__javascriptUrlRan === true,
        stringTimer: window.__stringTimerRan === true,
        foreign: foreignOutcome,
      };
    }, foreignScript);
    assert.deepEqual(ran, { inline: false, handler: false, javascriptUrl: false, stringTimer: false, foreign: 'refused' });

    const seen = harness.takeViolations();
    const blocked = seen.map((violation) => violation.blocked);
    assert.ok(blocked.filter((uri) => uri === 'inline').length >= 3, `inline script, handler and javascript: URL: ${JSON.stringify(seen)}`);
    assert.ok(blocked.includes('eval'), 'the string timer');
    assert.ok(blocked.includes(foreignScript), 'the foreign script');

    const logged = await page.evaluate(() => window.__clientDebugLog);
    assert.equal(logged.length, seen.length, 'every violation reaches the client debug log');
    for (const entry of logged) assert.equal(entry.scope, 'security-policy');
    assert.ok(logged.some((entry) => entry.details.blocked === foreignScript));
    assert.ok(logged.some((entry) => entry.details.sample.includes('__handlerRan')));
  });
});

// The server itself starts in well under a second; bundling comes later, on the first page.
const DEV_SERVER_START_MS = 30_000;

// `npm run dev` on a free loopback port; resolves once it listens.
async function startDevServer() {
  const probe = createNetServer();
  await new Promise((done) => probe.listen(0, '127.0.0.1', done));
  const { port } = probe.address();
  await new Promise((done) => probe.close(done));
  const vite = join(webclientRoot, 'node_modules/vite/bin/vite.js');
  // CI=true switches the server's colours on, and a colour code between ":" and the port
  // would hide the address it prints; the text is read without any.
  const env = { ...process.env, NO_COLOR: '1' };
  delete env.FORCE_COLOR;
  const child = spawn(process.execPath, [vite, '--host', '127.0.0.1', '--port', String(port), '--strictPort'], {
    cwd: webclientRoot,
    env,
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let output = '';
  const gone = new Promise((done) => child.on('exit', done));
  const listening = new Promise((resolve, reject) => {
    const onData = (data) => {
      output += data;
      if (stripVTControlCharacters(output).includes(`:${port}/`)) resolve();
    };
    child.stdout.on('data', onData);
    child.stderr.on('data', onData);
    child.on('exit', (code) => reject(new Error(`the dev server ended (${code}):\n${output}`)));
    setTimeout(() => reject(new Error(`the dev server did not say it listens on ${port} within ${DEV_SERVER_START_MS} ms:\n${output}`)), DEV_SERVER_START_MS).unref();
  });
  try {
    await listening;
  } catch (error) {
    child.kill('SIGTERM');
    throw error;
  }
  return {
    url: (path) => `http://127.0.0.1:${port}${path}`,
    async close() {
      child.kill('SIGTERM');
      await gone;
    },
  };
}

// A cold dev server first bundles the client's dependencies and reloads the page once; the
// hook waits for that, so the test itself meets a warm server.
const DEV_SERVER_HOOK_OPTIONS = { timeout: 120_000 };
const DEV_SERVER_TEST_OPTIONS = { timeout: 90_000 };

describe('content security policy on the dev server', () => {
  let harness;
  let dev;
  before(async () => {
    harness = await openHarness();
    dev = await startDevServer();
    const { page } = await harness.newPage(skipSplash);
    await page.goto(dev.url('/'), { timeout: 90_000 });
    await page.getByRole('heading', { level: 1 }).waitFor({ timeout: 90_000 });
    await page.close();
    harness.takeViolations();
  }, DEV_SERVER_HOOK_OPTIONS);
  after(async () => {
    await dev?.close();
    await harness?.close();
  }, HOOK_OPTIONS);

  it('sends the same policy plus leave for its own tooling only, and the client boots within it', DEV_SERVER_TEST_OPTIONS, async () => {
    const { page, errors } = await harness.newPage(skipSplash);
    const response = await page.goto(dev.url('/channels/a/b'));
    const header = response.headers()['content-security-policy'];
    const nonce = /'nonce-([^']+)'/.exec(header)?.[1];
    assert.ok(nonce, header);
    assert.equal(header, policyHeader({ devServerNonce: nonce }));
    const html = await response.text();
    const tags = [...html.matchAll(/<script\b[^>]*>/g)].map(([tag]) => tag);
    assert.ok(tags.length > 0);
    for (const tag of tags) assert.ok(tag.includes(`nonce="${nonce}"`), `${tag} is the dev server's own`);
    await page.getByRole('heading', { level: 1, name: 'Your communities, your servers.' }).waitFor({ timeout: 60_000 });
    assert.deepEqual(errors, []);
    assert.deepEqual(harness.takeViolations(), []);
  });
});
