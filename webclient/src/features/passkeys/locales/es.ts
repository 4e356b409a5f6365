import type { PasskeysTexts } from './en';

const es: PasskeysTexts = {
  registrationRouteLabel: 'la página de registro de llave de acceso',
  deviceApprovalRouteLabel: 'la página de aprobación de dispositivo',
  deviceProtectionRouteLabel: 'la página de protección de dispositivo',
  settings: {
    title: 'Llaves de acceso y llaves de seguridad',
    body: 'Inicia sesión en Wrenhold Central sin un código de tu app de autenticación.',
    centralOnly: 'Las llaves de acceso son de las cuentas de Wrenhold Central. Inicia sesión con una para añadir una llave.',
    none: 'Todavía no hay llaves de acceso.',
    nameLabel: 'Nombre',
    defaultName: 'Llave de seguridad',
    add: 'Añadir llave de acceso',
    adding: 'Esperando a tu llave de acceso…',
    added: 'Llave de acceso añadida.',
    remove: 'Quitar {{name}}',
    loadFailed: 'No se pudieron cargar tus llaves de acceso.',
  },
  errors: {
    openWindow: 'No se pudo abrir la ventana de llaves de acceso de Wrenhold.',
    failed: 'Falló el registro de la llave de acceso.',
    timedOut: 'El registro de la llave de acceso caducó. Vuelve a empezar si la ventana sigue abierta.',
    localFile: 'No se pueden registrar llaves de acceso desde esta página de archivo local. Abre Wrenhold en tu navegador para registrar una.',
    needsHttps: 'Las llaves de acceso necesitan HTTPS, o localhost durante el desarrollo.',
    cancelled: 'El registro de la llave de acceso se canceló, caducó o el autenticador no lo permitió.',
    missingInfo: 'A este enlace de registro de llave de acceso le falta información necesaria.',
    popupBlocked: 'Permite las ventanas emergentes de Wrenhold para aprobar este dispositivo con una llave de acceso.',
  },
  hosted: {
    registerTitle: 'Registrar una llave de acceso',
    approvalTitle: 'Aprobar este dispositivo',
    protectionTitle: 'Proteger este dispositivo',
    body: 'Usa tu llave de acceso o de seguridad para terminar. Esta ventana se cierra sola cuando acabes.',
    start: 'Continuar con la llave de acceso',
    done: 'Listo. Puedes cerrar esta ventana y volver a Wrenhold.',
  },
};

export default es;
