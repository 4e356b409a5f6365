import '@testing-library/jest-dom/vitest';
import { cleanup } from '@testing-library/react';
import { afterEach, beforeEach } from 'vitest';
import { removeDesktopBridgeForTest } from '../bridge/desktopBridge';
import { provideAreaTexts } from '../i18n/setup';
import { resetAllStores } from '../stores/resetRegistry';
import { areaTextsByFolder } from './areaTexts';

provideAreaTexts(areaTextsByFolder);

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  resetAllStores();
});

afterEach(() => {
  cleanup();
  removeDesktopBridgeForTest();
});
