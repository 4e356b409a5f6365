import { randomBytes } from 'node:crypto';
import { fileURLToPath } from 'node:url';
import { defineConfig, type Plugin } from 'vite';
import react from '@vitejs/plugin-react';
import { chunkFor } from './build/chunks';
import { policyHeader, policyMetaTag } from './src/securityPolicy/policyText.mjs';

// The desktop window on Linux renders with Qt WebEngine, whose engine is Chromium 102.
// Scripts and styles are lowered to that engine so the same dist/ runs in a browser
// and inside the shell.
const ENGINE_TARGET = 'chrome102';

// Asset URLs start at the app's root, so every route (/channels/a/b, /invite/x) loads the
// same files with no guessing. A web host that mounts the client under a sub-path builds
// with WRENHOLD_BASE_PATH=/that/path/.
function basePath(): string {
  const base = process.env.WRENHOLD_BASE_PATH?.trim() || '/';
  if (!base.startsWith('/') || !base.endsWith('/')) {
    throw new Error(`WRENHOLD_BASE_PATH must start and end with "/": ${JSON.stringify(base)}`);
  }
  return base;
}

// The built page carries the policy as its first head element, for hosts that cannot
// send headers; what only a header can say is left to the servers.
function policyMeta(): Plugin {
  return {
    name: 'wrenhold-policy-meta',
    apply: 'build',
    transformIndexHtml(html) {
      const charset = /<meta charset="UTF-8" \/>/;
      if (!charset.test(html)) throw new Error('index.html lost its charset meta; the policy goes right after it');
      return html.replace(charset, (tag) => `${tag}\n    ${policyMetaTag()}`);
    },
  };
}

// The socket library's transport finds the global object with `Function("return this")` when
// neither `self` nor `window` exists. A page always has both, and the policy forbids code made
// from strings, so that fallback is replaced by `globalThis` in the one file that has it.
function socketGlobalsWithoutStringCode(): Plugin {
  const fallback = 'Function("return this")()';
  return {
    name: 'wrenhold-socket-globals',
    transform(code, id) {
      if (!/[\\/]engine\.io-client[\\/]build[\\/]esm(-debug)?[\\/]globals\.js$/.test(id)) return null;
      if (!code.includes(fallback)) throw new Error(`${id} changed: look again at how it finds the global object`);
      return code.replace(fallback, 'globalThis');
    },
  };
}

export default defineConfig(({ command }) => {
  // The dev server injects its own script and style tags (module reloading); they carry
  // this nonce, which only the dev server's policy admits (see policyHeader).
  const devNonce = command === 'serve' ? randomBytes(18).toString('base64') : undefined;
  return {
    base: basePath(),
    plugins: [react(), policyMeta(), socketGlobalsWithoutStringCode()],
    html: devNonce ? { cspNonce: devNonce } : undefined,
    resolve: {
      alias: [
        // The zip library's prebuilt browser file embeds a setImmediate polyfill with a
        // string-to-code path; its sources take the polyfill as a module we replace.
        { find: /^jszip$/, replacement: 'jszip/lib/index.js' },
        { find: /^setimmediate$/, replacement: fileURLToPath(new URL('./src/securityPolicy/setImmediate.ts', import.meta.url)) },
      ],
    },
    build: {
      target: ENGINE_TARGET,
      cssTarget: ENGINE_TARGET,
      outDir: 'dist',
      emptyOutDir: true,
      assetsInlineLimit: 0,
      rollupOptions: {
        output: {
          // The zip library now comes from its sources (see resolve.alias), which would
          // name its lazy chunk after their bare index.js; it keeps its own name.
          manualChunks: (id) => (/[\\/]node_modules[\\/](jszip|pako|lie|immediate)[\\/]/.test(id) ? 'jszip' : chunkFor(id)),
          entryFileNames: 'assets/[name]-[hash].js',
          chunkFileNames: 'assets/[name]-[hash].js',
          assetFileNames: 'assets/[name]-[hash][extname]',
        },
      },
    },
    esbuild: { target: ENGINE_TARGET },
    server: { headers: { 'Content-Security-Policy': policyHeader({ devServerNonce: devNonce }) } },
    preview: { host: '127.0.0.1', headers: { 'Content-Security-Policy': policyHeader() } },
  };
});
