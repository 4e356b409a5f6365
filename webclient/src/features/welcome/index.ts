import { lazy } from 'react';
import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';
import { OnboardingMount } from './onboarding/OnboardingMount';

export { RulesChannelView } from './RulesChannelView';

/** Its section of the Realm Settings dialog, loaded with the dialog. */
export const WelcomeSection = lazy(() => import('./WelcomeSection').then((module) => ({ default: module.WelcomeSection })));

export const welcomeArea = defineFeatureArea({
  id: 'welcome',
  texts: { en, es },
  mounts: [OnboardingMount],
});
