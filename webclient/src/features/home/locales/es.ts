import type { HomeTexts } from './en';

const es: HomeTexts = {
  eyebrow: 'Te damos la bienvenida a Wrenhold',
  title: 'Tus comunidades, tus servidores.',
  subtitle: 'Chat, voz y pantalla compartida en reinos que alojas tú. Elige cómo quieres entrar.',
  central: {
    title: 'Cuenta de Wrenhold Central',
    body: 'Una sola cuenta para todos los reinos a los que te unas, con tu lista de servidores, mensajes directos y notificaciones sincronizados.',
    signIn: 'Iniciar sesión',
    register: 'Crear cuenta',
  },
  realm: {
    title: 'Conectarse a un servidor de reino',
    body: 'Usa una cuenta local en un único reino autoalojado. Escribe la dirección que te compartió tu comunidad.',
    label: 'URL del servidor de reino',
    placeholder: 'http://localhost:3000',
    connect: 'Conectar',
    invalid: 'Escribe una dirección completa, como http://localhost:3000.',
  },
  features: {
    selfHosted: 'Reinos autoalojados',
    voice: 'Voz, vídeo y pantalla compartida',
    private: 'Mensajes directos cifrados',
  },
  or: 'o',
  footer: 'Wrenhold {{version}}',
  languageLabel: 'Idioma',
  entryUnavailable: 'No se pudo iniciar sesión. Recarga la página e inténtalo de nuevo.',
};

export default es;
