// A tiny static server for dist/ on a random loopback port. Unknown paths without a
// file extension fall back to index.html, as a single-page host would. An optional
// prefix serves a client built for a sub-path (WRENHOLD_BASE_PATH) under that path.
// Documents carry the content security policy header, as the desktop shell and a
// realm operator's host send it.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { policyHeader } from '../src/securityPolicy/policyText.mjs';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml',
  '.png': 'image/png', '.ico': 'image/x-icon', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.mp3': 'audio/mpeg', '.ogg': 'audio/ogg', '.wasm': 'application/wasm',
};

export async function startStaticServer(rootDir, { prefix = '/' } = {}) {
  const root = resolve(rootDir);
  const server = createServer(async (request, response) => {
    try {
      const url = new URL(request.url ?? '/', 'http://localhost');
      let pathname = decodeURIComponent(url.pathname);
      if (!pathname.startsWith(prefix)) {
        response.writeHead(404).end();
        return;
      }
      pathname = pathname.slice(prefix.length - 1);
      const file = resolve(join(root, normalize(pathname)));
      if (file !== root && !file.startsWith(root + sep)) {
        response.writeHead(403).end();
        return;
      }
      let target = file;
      const info = await stat(target).catch(() => null);
      if (!info || info.isDirectory()) {
        if (extname(pathname) !== '') {
          response.writeHead(404).end();
          return;
        }
        target = join(root, 'index.html');
      }
      const body = await readFile(target);
      const headers = { 'Content-Type': TYPES[extname(target)] ?? 'application/octet-stream' };
      if (extname(target) === '.html') headers['Content-Security-Policy'] = policyHeader();
      response.writeHead(200, headers);
      response.end(body);
    } catch {
      response.writeHead(500).end();
    }
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const { port } = server.address();
  return {
    origin: `http://127.0.0.1:${port}`,
    url: (path = '') => `http://127.0.0.1:${port}${prefix}${path.replace(/^\//, '')}`,
    close: () => new Promise((done) => server.close(done)),
  };
}
