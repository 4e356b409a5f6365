import type { PasskeysTexts } from './en';

const es: PasskeysTexts = {
  registrationRouteLabel: 'la página de registro de llave de acceso',
  deviceApprovalRouteLabel: 'la página de aprobación de dispositivo',
  deviceProtectionRouteLabel: 'la página de protección de dispositivo',
};

export default es;
