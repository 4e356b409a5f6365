import '@testing-library/jest-dom/vitest';
import { cleanup } from '@testing-library/react';
import { afterEach, beforeEach } from 'vitest';
import { removeDesktopBridgeForTest } from '../bridge/desktopBridge';
import { featureTexts } from '../features/registry';
import { provideAreaTexts } from '../i18n/setup';
import { resetAllStores } from '../stores/resetRegistry';

provideAreaTexts(featureTexts);

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  resetAllStores();
});

afterEach(() => {
  cleanup();
  removeDesktopBridgeForTest();
});
