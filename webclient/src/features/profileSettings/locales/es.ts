import type { ProfileSettingsTexts } from './en';

const es: ProfileSettingsTexts = {
  title: 'Ajustes de usuario',
};

export default es;
