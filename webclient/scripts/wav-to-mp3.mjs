// Encodes a 16-bit PCM mono WAV file as MP3 (usage: wav-to-mp3.mjs in.wav out.mp3).
import { readFileSync, writeFileSync } from 'node:fs';
import { Mp3Encoder } from '@breezystack/lamejs';

const [input, output] = process.argv.slice(2);
const wav = readFileSync(input);

function findChunk(id) {
  let offset = 12;
  while (offset + 8 <= wav.length) {
    const chunkId = wav.toString('ascii', offset, offset + 4);
    const size = wav.readUInt32LE(offset + 4);
    if (chunkId === id) return { start: offset + 8, size };
    offset += 8 + size + (size % 2);
  }
  throw new Error(`${input}: no ${id} chunk`);
}

const fmt = findChunk('fmt ');
const channels = wav.readUInt16LE(fmt.start + 2);
const sampleRate = wav.readUInt32LE(fmt.start + 4);
const bits = wav.readUInt16LE(fmt.start + 14);
if (channels !== 1 || bits !== 16) throw new Error(`${input}: expected 16-bit mono, got ${bits}-bit ${channels}ch`);
const data = findChunk('data');
const samples = new Int16Array(wav.buffer.slice(wav.byteOffset + data.start, wav.byteOffset + data.start + data.size));

const encoder = new Mp3Encoder(1, sampleRate, 96);
const parts = [];
const FRAME = 1152;
for (let i = 0; i < samples.length; i += FRAME) {
  const chunk = encoder.encodeBuffer(samples.subarray(i, i + FRAME));
  if (chunk.length) parts.push(Buffer.from(chunk));
}
const tail = encoder.flush();
if (tail.length) parts.push(Buffer.from(tail));
writeFileSync(output, Buffer.concat(parts));
