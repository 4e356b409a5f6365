import js from '@eslint/js';
import globals from 'globals';
import reactHooks from 'eslint-plugin-react-hooks';
import reactRefresh from 'eslint-plugin-react-refresh';
import tseslint from 'typescript-eslint';
import wrenhold from './eslint/featureBoundaries.js';

// Libraries that only their wrapper module may import. The rest of the client goes
// through the wrapper, so a library swap or a cross-cutting change touches one file.
const WRAPPED_LIBRARIES = [
  { name: 'zustand', wrapper: 'src/stores/defineStore.ts', message: 'Make stores with defineStore (src/stores/defineStore.ts).' },
  { name: 'axios', wrapper: 'src/api/httpClient.ts', message: 'Make HTTP requests through src/api/httpClient.ts.' },
  { name: 'socket.io-client', wrapper: 'src/realtime/socketClient.ts', message: 'Open sockets through src/realtime/socketClient.ts.' },
  { name: 'livekit-client', wrapper: 'src/media/livekitClient.ts', message: 'Reach the media server through src/media/livekitClient.ts.' },
];

function wrappedImportsRule(allowed = null) {
  const libraries = WRAPPED_LIBRARIES.filter((library) => library.name !== allowed);
  return [
    'error',
    {
      paths: libraries.map(({ name, message }) => ({ name, message })),
      patterns: libraries.map(({ name, message }) => ({ group: [`${name}/*`], message })),
    },
  ];
}

// The desktop bridge global exists only in the shell. It is declared and read inside
// src/bridge alone; every other spelling of it is refused here (the type check already
// refuses a plain access, these catch the casts and aliases that would slip past it).
const BRIDGE_MESSAGE = 'The desktop bridge is reached only through src/bridge/desktopBridge.ts (tests: installDesktopBridgeForTest).';
const BRIDGE_GLOBAL_SPELLINGS = [
  "MemberExpression[computed=false][property.name='electron']",
  "MemberExpression[computed=true][property.value='electron']",
  "MemberExpression[computed=true][property.type='TemplateLiteral'][property.quasis.0.value.cooked='electron']",
  "Property[key.name='electron']",
  "Property[key.value='electron']",
  "BinaryExpression[operator='in'][left.value='electron']",
  "CallExpression[callee.object.name=/^(Reflect|Object)$/] > Literal.arguments[value='electron']",
  "TSPropertySignature[key.name='electron']",
].map((selector) => ({ selector, message: BRIDGE_MESSAGE }));

export default tseslint.config(
  { ignores: ['dist', 'test-artifacts', 'node_modules'] },
  {
    files: ['**/*.{ts,tsx}'],
    extends: [js.configs.recommended, ...tseslint.configs.recommended],
    languageOptions: { ecmaVersion: 2022, globals: globals.browser },
    plugins: { 'react-hooks': reactHooks, 'react-refresh': reactRefresh, wrenhold },
    rules: {
      ...reactHooks.configs.recommended.rules,
      'react-refresh/only-export-components': 'off',
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_' }],
    },
  },
  {
    files: ['src/**/*.{ts,tsx}'],
    rules: {
      'no-restricted-imports': wrappedImportsRule(),
      'no-restricted-syntax': ['error', ...BRIDGE_GLOBAL_SPELLINGS],
      'wrenhold/feature-boundaries': 'error',
      // Long files are where one job turns into three; split before it grows further.
      'max-lines': ['warn', { max: 300, skipBlankLines: true, skipComments: true }],
    },
  },
  ...WRAPPED_LIBRARIES.map(({ name, wrapper }) => ({ files: [wrapper], rules: { 'no-restricted-imports': wrappedImportsRule(name) } })),
  {
    files: ['src/bridge/**'],
    rules: { 'no-restricted-syntax': 'off' },
  },
  {
    files: ['scripts/**/*.mjs', 'e2e/**/*.mjs', 'bench/**/*.mjs', 'eslint.config.js', 'eslint/**/*.js'],
    extends: [js.configs.recommended],
    languageOptions: { ecmaVersion: 2022, sourceType: 'module', globals: { ...globals.node, ...globals.browser } },
  },
  {
    // A browser test that waits for ever would hold the whole run; each one names its deadline.
    files: ['e2e/**/*.test.mjs'],
    rules: {
      'no-restricted-syntax': [
        'error',
        {
          selector: "CallExpression[callee.name=/^(it|test)$/][arguments.length=2]",
          message: 'Give the test its deadline: it(name, TEST_OPTIONS, fn) (e2e/harness.mjs).',
        },
        {
          selector: "CallExpression[callee.name=/^(before|after|beforeEach|afterEach)$/][arguments.length=1]",
          message: 'Give the hook its deadline: before(fn, HOOK_OPTIONS) (e2e/harness.mjs).',
        },
      ],
    },
  },
);
