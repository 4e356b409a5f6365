import js from '@eslint/js';
import globals from 'globals';
import tseslint from 'typescript-eslint';

// SQL lives in the store/ modules only: routes, sockets and services call store functions, so a
// schema change is made in one layer and every statement can be found there.
const SQL_LAYER = ['src/**/store/**'];
const SQL_ONLY_IN_STORE = 'SQL belongs in a store/ module: add a function there and call it.';
const sqlRules = {
  'no-restricted-imports': [
    'error',
    { paths: [{ name: 'better-sqlite3', message: SQL_ONLY_IN_STORE }] },
  ],
  'no-restricted-syntax': [
    'error',
    {
      selector: "CallExpression[callee.property.name=/^(prepare|pragma|transaction)$/]",
      message: SQL_ONLY_IN_STORE,
    },
    {
      selector: "CallExpression[callee.computed=true][callee.property.value=/^(prepare|pragma|transaction|exec)$/]",
      message: SQL_ONLY_IN_STORE,
    },
    {
      // A regular expression's exec() is fine when written as a literal.
      selector: "CallExpression[callee.property.name='exec']:not([callee.object.regex])",
      message: `${SQL_ONLY_IN_STORE} (For a pattern, call exec() on a regular expression literal.)`,
    },
  ],
};

export default tseslint.config(
  { ignores: ['dist', 'node_modules'] },
  {
    files: ['**/*.ts'],
    extends: [js.configs.recommended, ...tseslint.configs.recommended],
    languageOptions: { ecmaVersion: 2022, globals: globals.node },
    rules: {
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_', varsIgnorePattern: '^_', ignoreRestSiblings: true }],
    },
  },
  {
    // Tests read JSON answers of every shape, and read the database directly to check what was stored.
    files: ['test/**/*.ts'],
    rules: { '@typescript-eslint/no-explicit-any': 'off' },
  },
  {
    files: ['src/**/*.ts'],
    ignores: SQL_LAYER,
    rules: sqlRules,
  },
  {
    files: ['**/*.{js,mjs}'],
    extends: [js.configs.recommended],
    languageOptions: { ecmaVersion: 2022, sourceType: 'module', globals: globals.node },
  },
);
