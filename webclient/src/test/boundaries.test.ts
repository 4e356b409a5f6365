// The layering and deadline rules are only worth something if they refuse what they
// claim to refuse. Each case is a small source file placed at a path in the tree; ESLint
// lints it with the project's config, and the TypeScript compiler checks it together with
// all of src/.
import { ESLint } from 'eslint';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import ts from 'typescript';
import { beforeAll, describe, expect, it } from 'vitest';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

interface Case {
  name: string;
  /** Where the file would sit; the rules depend on the folder. */
  path: string;
  code: string;
  /** The lint rule that must refuse it, or null when lint must pass it. */
  lint: string | null;
  /** Whether the type check must refuse it; undefined where it is not type-checked. */
  typeError?: boolean;
}

const BRIDGE_RULE = 'no-restricted-syntax';
const DEADLINE_RULE = 'no-restricted-syntax';
const IMPORT_RULE = 'no-restricted-imports';
const AREA_RULE = 'wrenhold/feature-boundaries';
const IN_AREA = 'src/features/probe/probe.ts';

const CASES: Case[] = [
  // Spellings of the desktop bridge global outside src/bridge.
  { name: 'plain access', path: IN_AREA, code: 'export const bridge = window.electron;', lint: BRIDGE_RULE, typeError: true },
  { name: 'a cast', path: IN_AREA, code: 'export const bridge = (window as unknown as { electron?: object }).electron;', lint: BRIDGE_RULE, typeError: false },
  { name: 'bracket access', path: IN_AREA, code: "export const bridge = window['electron'];", lint: BRIDGE_RULE, typeError: true },
  { name: 'bracket access with a template', path: IN_AREA, code: 'export const bridge = window[`electron`];', lint: BRIDGE_RULE, typeError: true },
  { name: 'destructuring', path: IN_AREA, code: 'export const { electron } = window;', lint: BRIDGE_RULE, typeError: true },
  { name: 'an alias of window', path: IN_AREA, code: 'const w = window;\nexport const bridge = w.electron;', lint: BRIDGE_RULE, typeError: true },
  { name: 'globalThis', path: IN_AREA, code: 'export const bridge = globalThis.electron;', lint: BRIDGE_RULE, typeError: true },
  { name: 'self', path: IN_AREA, code: 'export const bridge = self.electron;', lint: BRIDGE_RULE, typeError: true },
  { name: 'an "in" probe', path: IN_AREA, code: "export const desktop = 'electron' in window;", lint: BRIDGE_RULE, typeError: false },
  { name: 'Reflect.get', path: IN_AREA, code: "export const bridge: unknown = Reflect.get(window, 'electron');", lint: BRIDGE_RULE, typeError: false },
  {
    name: 'a global declaration',
    path: IN_AREA,
    code: 'declare global {\n  interface Window {\n    electron?: object;\n  }\n}\nexport {};',
    // Type-checked with the others, it would declare the global for them all.
    lint: BRIDGE_RULE,
  },
  { name: 'a test that sets the global', path: 'src/features/probe/probe.test.ts', code: 'Object.assign(window, { electron: {} });', lint: BRIDGE_RULE },
  // Wrapped libraries outside their wrapper.
  { name: 'zustand in a feature', path: IN_AREA, code: "import { create } from 'zustand';\nexport const make = create;", lint: IMPORT_RULE, typeError: false },
  { name: 'zustand middleware in a shared store', path: 'src/stores/probe.ts', code: "import { persist } from 'zustand/middleware';\nexport const keep = persist;", lint: IMPORT_RULE, typeError: false },
  { name: 'axios in a feature', path: IN_AREA, code: "import axios from 'axios';\nexport const http = axios;", lint: IMPORT_RULE },
  { name: 'the socket client in a feature', path: IN_AREA, code: "import { io } from 'socket.io-client';\nexport const connect = io;", lint: IMPORT_RULE },
  // Another area's internals.
  { name: "another area's module from an area", path: IN_AREA, code: "export { ThemeMenu } from '../themes/ThemeMenu';", lint: AREA_RULE, typeError: false },
  { name: "an area's module from shared code", path: 'src/app/probe.ts', code: "import { useThemeSync } from '../features/themes/useThemeSync';\nexport const sync = useThemeSync;", lint: AREA_RULE, typeError: false },
  // Browser tests without a deadline.
  { name: 'a test without a deadline', path: 'e2e/probe.test.mjs', code: "import { it } from 'node:test';\nit('waits', () => {});", lint: DEADLINE_RULE },
  { name: 'a hook without a deadline', path: 'e2e/probe.test.mjs', code: "import { before } from 'node:test';\nbefore(() => {});", lint: DEADLINE_RULE },
  // Allowed forms.
  { name: 'the bridge wrapper', path: IN_AREA, code: "import { isDesktopShell } from '../../bridge/desktopBridge';\nexport const desktop = isDesktopShell();", lint: null, typeError: false },
  { name: 'the test bridge helper', path: 'src/features/probe/probe.test.ts', code: "import { installDesktopBridgeForTest } from '../../bridge/desktopBridge';\ninstallDesktopBridgeForTest({});", lint: null, typeError: false },
  { name: 'the global inside src/bridge', path: 'src/bridge/probe.ts', code: 'const host = window as unknown as { electron?: object };\nexport const bridge = host.electron;', lint: null, typeError: false },
  { name: 'the word as a log scope', path: IN_AREA, code: "export const entry = { scope: 'electron', message: 'ready' };", lint: null, typeError: false },
  { name: 'zustand inside the store factory', path: 'src/stores/defineStore.ts', code: "import { create } from 'zustand';\nexport const make = create;", lint: null },
  { name: "another area's index", path: IN_AREA, code: "export { ThemeMenu } from '../themes';", lint: null, typeError: false },
  { name: "an area's own module", path: 'src/features/themes/probe.ts', code: "export { ThemeMenu } from './ThemeMenu';", lint: null, typeError: false },
  { name: 'a browser test with its deadline', path: 'e2e/probe.test.mjs', code: "import { it } from 'node:test';\nit('waits', { timeout: 1000 }, () => {});", lint: null },
  { name: 'the store factory', path: IN_AREA, code: "import { defineStore } from '../../stores/defineStore';\nexport const useProbe = defineStore(() => ({ n: 0 }), () => ({}));", lint: null, typeError: false },
];

// Type-checked cases get a file name of their own next to the case's path, so relative
// imports resolve the same way and no case sees another.
const typePath = (index: number, path: string) => path.replace(/(\.test)?\.ts$/, `.case${index}$1.ts`);

function typeErrorsByPath(): Map<string, string[]> {
  const config = ts.getParsedCommandLineOfConfigFile(join(root, 'tsconfig.app.json'), {}, { ...ts.sys, onUnRecoverableConfigFileDiagnostic: () => {} });
  if (!config) throw new Error('tsconfig.app.json did not parse');
  const fixtures = new Map(
    CASES.flatMap((entry, index) => (entry.typeError === undefined ? [] : [[join(root, typePath(index, entry.path)), entry.code] as const])),
  );
  const host = ts.createCompilerHost(config.options);
  const readFile = host.readFile.bind(host);
  const fileExists = host.fileExists.bind(host);
  const getSourceFile = host.getSourceFile.bind(host);
  host.readFile = (file) => fixtures.get(file) ?? readFile(file);
  host.fileExists = (file) => fixtures.has(file) || fileExists(file);
  host.getSourceFile = (file, language, ...rest) => {
    const text = fixtures.get(file);
    return text !== undefined ? ts.createSourceFile(file, text, language) : getSourceFile(file, language, ...rest);
  };
  const program = ts.createProgram({ rootNames: [...config.fileNames, ...fixtures.keys()], options: { ...config.options, noEmit: true }, host });
  const errors = new Map<string, string[]>();
  for (const file of fixtures.keys()) {
    const diagnostics = ts.getPreEmitDiagnostics(program, program.getSourceFile(file));
    errors.set(file, diagnostics.map((diagnostic) => ts.flattenDiagnosticMessageText(diagnostic.messageText, ' ')));
  }
  return errors;
}

// Linting and a whole-program type check take seconds on a busy two-core machine.
const SLOW_MS = 120_000;

describe('layering rules', () => {
  const eslint = new ESLint({ cwd: root });
  let typeErrors: Map<string, string[]>;

  beforeAll(() => {
    typeErrors = typeErrorsByPath();
  }, SLOW_MS);

  it.each(CASES.map((entry, index) => [entry.name, entry.path, index] as const))(
    '%s in %s',
    async (_name, _path, index) => {
      const entry = CASES[index];
      const [result] = await eslint.lintText(`${entry.code}\n`, { filePath: join(root, entry.path) });
      const rules = result.messages.filter((message) => message.severity === 2).map((message) => message.ruleId ?? message.message);
      if (entry.lint) expect(rules).toContain(entry.lint);
      else expect(rules).toEqual([]);

      if (entry.typeError !== undefined) {
        const errors = typeErrors.get(join(root, typePath(index, entry.path))) ?? [];
        if (entry.typeError) expect(errors).not.toEqual([]);
        else expect(errors).toEqual([]);
      }
    },
    SLOW_MS,
  );
});
