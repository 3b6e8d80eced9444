// ESLint's recommended rules for the page's script (modules run by a
// browser) and the browser tests (Node modules that hand functions to the
// page). scripts/check-style runs it from the top folder.
import js from '@eslint/js';
import globals from 'globals';

export default [
  js.configs.recommended,
  {
    files: ['platform/web/page/*.js'],
    languageOptions: { sourceType: 'module', globals: globals.browser },
  },
  {
    files: ['tests/web/*.mjs'],
    languageOptions: { sourceType: 'module', globals: { ...globals.node, ...globals.browser } },
  },
];
