// Drives the RNNoise WebAssembly build directly (no generated loader, which expects a
// document). The build's minified exports: memory "c", constructors "d", rnnoise_create "f",
// malloc "g", rnnoise_destroy "h", free "i", rnnoise_process_frame "j"; it imports
// memcpy_big "a.b" and resize_heap "a.a".
import { FRAME_SIZE } from './frameRing';

export interface RnnoiseInstance {
  /** Denoises one frame of 480 samples in place (16-bit magnitudes); returns the voice probability. */
  processFrame(frame: Float32Array): number;
  destroy(): void;
}

type Exports = {
  c: WebAssembly.Memory;
  d: () => void;
  f: (model: number) => number;
  g: (bytes: number) => number;
  h: (state: number) => void;
  i: (pointer: number) => void;
  j: (state: number, out: number, input: number) => number;
};

const WASM_PAGE = 65_536;
const MAX_HEAP = 2_147_483_648;

export async function instantiateRnnoise(module: WebAssembly.Module): Promise<RnnoiseInstance> {
  let memory: WebAssembly.Memory | null = null;
  const imports = {
    a: {
      // emscripten_resize_heap: grow to at least the requested size.
      a: (requested: number) => {
        if (!memory) return 0;
        const wanted = requested >>> 0;
        if (wanted > MAX_HEAP) return 0;
        const pages = Math.ceil((wanted - memory.buffer.byteLength) / WASM_PAGE);
        try {
          if (pages > 0) memory.grow(pages);
          return 1;
        } catch {
          return 0;
        }
      },
      // emscripten_memcpy_big
      b: (dest: number, src: number, count: number) => {
        if (memory) new Uint8Array(memory.buffer).copyWithin(dest, src, src + count);
      },
    },
  };
  const instance = await WebAssembly.instantiate(module, imports);
  const exports = instance.exports as unknown as Exports;
  memory = exports.c;
  exports.d();
  const state = exports.f(0);
  const bytes = FRAME_SIZE * 4;
  const inPtr = exports.g(bytes);
  const outPtr = exports.g(bytes);
  return {
    processFrame(frame) {
      // The heap may have grown and replaced the buffer: take a fresh view each time.
      const heap = new Float32Array(exports.c.buffer);
      heap.set(frame, inPtr >> 2);
      const vad = exports.j(state, outPtr, inPtr);
      frame.set(new Float32Array(exports.c.buffer, outPtr, FRAME_SIZE));
      return vad;
    },
    destroy() {
      exports.i(inPtr);
      exports.i(outPtr);
      exports.h(state);
    },
  };
}
