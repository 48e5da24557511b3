import { defineConfig } from 'vitest/config';

// Unit tests run in Node; a file that needs a DOM opts in with
// `// @vitest-environment happy-dom` on its first line.
export default defineConfig({
  test: {
    include: ['web/**/*.test.{ts,tsx}', 'packages/**/*.test.ts', 'bench/**/*.test.ts'],
    exclude: ['**/node_modules/**', 'web/out/**', 'build/**'],
    environment: 'node',
  },
});
