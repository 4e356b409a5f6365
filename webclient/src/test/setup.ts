import '@testing-library/jest-dom/vitest';
import { cleanup, configure } from '@testing-library/react';
import { afterEach, beforeEach } from 'vitest';
import { removeDesktopBridgeForTest } from '../bridge/desktopBridge';
import { provideAreaTexts } from '../i18n/setup';
import { resetAllStores } from '../stores/resetRegistry';
import { areaTextsByFolder } from './areaTexts';

provideAreaTexts(areaTextsByFolder);
// `findBy…` and `waitFor` give up after 1 s by default: too short for a screen's first render
// on a busy two-core machine running two test files at once. A real miss still fails well
// within the test's own deadline.
configure({ asyncUtilTimeout: 5_000 });

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  resetAllStores();
});

afterEach(() => {
  cleanup();
  removeDesktopBridgeForTest();
});
