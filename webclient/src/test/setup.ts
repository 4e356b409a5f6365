import '@testing-library/jest-dom/vitest';
import { cleanup } from '@testing-library/react';
import { afterEach, beforeEach } from 'vitest';
import { resetAllStores } from '../stores/resetRegistry';

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  resetAllStores();
});

afterEach(() => {
  cleanup();
  delete window.electron;
});
