#!/usr/bin/env node
// Writes the files that follow from the bridge contract (bridge-contract.json).
//
//   node shell/bridge/contract/generate.mjs               rewrite the checked-in files
//   node shell/bridge/contract/generate.mjs --check       fail when any of them is out of date
//   node shell/bridge/contract/generate.mjs --cpp-header <file>
//                                                         write the C++ command list (the build does this)
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { loadContract } from './load-contract.mjs';
import { spliceMemberTable } from './render-bridge.mjs';
import { renderCppHeader } from './render-cpp.mjs';
import { renderTypes } from './render-types.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
const bridgeScript = path.join(root, 'shell/bridge/bridge.js');
const typesFile = path.join(root, 'webclient/src/bridge/contract.generated.ts');

function fail(lines) {
  for (const line of lines) console.error(`bridge contract: ${line}`);
  process.exit(1);
}

function readOrEmpty(file) {
  try {
    return readFileSync(file, 'utf8');
  } catch {
    return '';
  }
}

// Every checked-in file with the text it should have.
function checkedInFiles(contract) {
  const spliced = spliceMemberTable(readOrEmpty(bridgeScript), contract);
  if (spliced.problem) fail([`${path.relative(root, bridgeScript)}: ${spliced.problem}`]);
  return [
    { file: bridgeScript, text: spliced.text },
    { file: typesFile, text: renderTypes(contract) },
  ];
}

function writeIfChanged(file, text) {
  if (readOrEmpty(file) === text) return;
  mkdirSync(path.dirname(file), { recursive: true });
  writeFileSync(file, text);
}

const args = process.argv.slice(2);
const loaded = loadContract();
if (loaded.problems) fail(loaded.problems);
const { contract } = loaded;

if (args[0] === '--check' && args.length === 1) {
  const stale = checkedInFiles(contract).filter(({ file, text }) => readOrEmpty(file) !== text);
  if (stale.length > 0) {
    fail([
      ...stale.map(({ file }) => `${path.relative(root, file)} does not match the contract`),
      'run `node shell/bridge/contract/generate.mjs` and commit the result',
    ]);
  }
} else if (args[0] === '--cpp-header' && args.length === 2) {
  // Written every time so the build sees it newer than what it was made from.
  const header = path.resolve(args[1]);
  mkdirSync(path.dirname(header), { recursive: true });
  writeFileSync(header, renderCppHeader(contract));
} else if (args.length === 0) {
  for (const { file, text } of checkedInFiles(contract)) writeIfChanged(file, text);
} else {
  fail(['usage: generate.mjs [--check | --cpp-header <file>]']);
}
