import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import { chunkFor } from './build/chunks';

// The desktop window on Linux renders with Qt WebEngine, whose engine is Chromium 102.
// Scripts and styles are lowered to that engine so the same dist/ runs in a browser
// and inside the shell.
const ENGINE_TARGET = 'chrome102';

export default defineConfig({
  // Relative asset URLs: the shell serves dist/ from its own origin and any web host
  // may mount it under a sub-path.
  base: './',
  plugins: [react()],
  build: {
    target: ENGINE_TARGET,
    cssTarget: ENGINE_TARGET,
    outDir: 'dist',
    emptyOutDir: true,
    assetsInlineLimit: 0,
    rollupOptions: {
      output: {
        manualChunks: chunkFor,
        entryFileNames: 'assets/[name]-[hash].js',
        chunkFileNames: 'assets/[name]-[hash].js',
        assetFileNames: 'assets/[name]-[hash][extname]',
      },
    },
  },
  esbuild: { target: ENGINE_TARGET },
  preview: { host: '127.0.0.1' },
});
