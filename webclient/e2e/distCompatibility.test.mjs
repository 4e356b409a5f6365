// The desktop window renders with Chromium 102 (Qt WebEngine). These checks keep newer
// CSS syntax and newer built-ins that the bundler does not lower out of the build.
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'node:test';
import { TEST_OPTIONS, distDir } from './harness.mjs';

const assets = readdirSync(join(distDir, 'assets'));
const read = (name) => readFileSync(join(distDir, 'assets', name), 'utf8');

describe('built client for Chromium 102', () => {
  it('has no CSS nesting, :has() or container queries', TEST_OPTIONS, () => {
    for (const name of assets.filter((file) => file.endsWith('.css'))) {
      const css = read(name);
      assert.doesNotMatch(css, /:has\(/, `${name} uses :has()`);
      assert.doesNotMatch(css, /@container/, `${name} uses container queries`);
      assert.doesNotMatch(css, /[{;]\s*&/, `${name} uses nesting`);
      assert.doesNotMatch(css, /color-mix\(/, `${name} uses color-mix()`);
    }
  });

  it('calls no built-in that Chromium 102 lacks', TEST_OPTIONS, () => {
    const tooNew = /\.(toSorted|toReversed|toSpliced|findLast|findLastIndex|withResolvers)\(|Object\.groupBy|Array\.fromAsync|\.union\(new Set/;
    for (const name of assets.filter((file) => file.endsWith('.js'))) {
      assert.doesNotMatch(read(name), tooNew, `${name} uses a built-in newer than Chromium 102`);
    }
  });

  it('ships index.html with the expected head and asset links from the app root', TEST_OPTIONS, () => {
    const html = readFileSync(join(distDir, 'index.html'), 'utf8');
    assert.match(html, /<html lang="en" class="dark">/);
    assert.match(html, /<meta name="theme-color" content="#1f2937"/);
    assert.match(html, /<meta name="description" content="A cozy self-hosted chat application"/);
    assert.match(html, /<title>Wrenhold<\/title>/);
    assert.match(html, /<div id="root"><\/div>/);
    assert.equal(html.match(/<script type="module"[^>]*src="\/assets\/index-[\w-]+\.js"/g)?.length, 1);
    assert.match(html, /<link rel="modulepreload"[^>]*href="\/assets\/vendor-[\w-]+\.js"/);
    assert.match(html, /<link rel="modulepreload"[^>]*href="\/assets\/app-shared-[\w-]+\.js"/);
    assert.equal(html.match(/<link rel="stylesheet"/g)?.length, 1);
    // Deep links such as /channels/a/b get this same document: a relative link would
    // resolve against the route's folder.
    assert.doesNotMatch(html, /(src|href)="(?!\/|https?:)/, 'every asset path starts at the app root');
  });

  it('ships every icon, sound and badge file', TEST_OPTIONS, () => {
    const publicFiles = ['favicon.ico', 'favicon.svg', 'favicon-96x96.png', 'apple-touch-icon.png', 'site.webmanifest',
      'web-app-manifest-192x192.png', 'web-app-manifest-512x512.png', 'Wrenhold-512.png', 'Wrenhold.png'];
    const top = readdirSync(distDir);
    for (const file of publicFiles) assert.ok(top.includes(file), `${file} missing`);
    const sounds = readdirSync(join(distDir, 'sounds'));
    assert.equal(sounds.filter((f) => f.endsWith('.mp3')).length, 18);
    assert.equal(sounds.filter((f) => f.endsWith('.ogg')).length, 18);
    assert.equal(readdirSync(join(distDir, 'badges')).length, 18);
  });
});
