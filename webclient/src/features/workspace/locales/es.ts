import type { WorkspaceTexts } from './en';

const es: WorkspaceTexts = {
  servers: 'Servidores',
  home: 'Inicio',
  addServer: 'Unirse a un servidor',
  signOut: 'Cerrar sesión',
  settings: 'Ajustes de usuario',
  channels: 'Canales',
  uncategorized: 'Canales',
  noChannels: 'Todavía no hay canales que puedas ver.',
  welcomeTitle: 'Te damos la bienvenida a #{{channel}}',
  welcomeBody: 'Este es el comienzo del canal #{{channel}} en {{realm}}.',
  emptyRealm: 'Elige un canal a la izquierda para empezar a chatear.',
  centralHome: {
    title: 'Hola de nuevo, {{name}}',
    body: 'Únete a un servidor de reino con su dirección o un enlace de invitación. Tu lista de servidores se sincroniza en todos los dispositivos en los que inicies sesión.',
    urlLabel: 'Dirección del servidor',
    join: 'Unirse',
    yourServers: 'Tus servidores',
    none: 'Todavía no te has unido a ningún servidor.',
  },
  ownerSetup: {
    message: 'Este servidor aún no tiene propietario. Escribe el token de configuración que mostró el servidor para convertirte en su propietario.',
    label: 'Token de configuración del propietario',
    claim: 'Ser propietario',
    done: 'Ahora eres el propietario de este servidor.',
  },
  trust: {
    title: 'La identidad de este servidor cambió',
    body: '{{url}} responde ahora con una identidad distinta de la que aprobaste. Pasa cuando un servidor se reinstala o se traslada, pero también puede significar que otra persona tomó su dirección. Tu cuenta de Wrenhold no se comparte con él hasta que decidas.',
    approved: 'Identidad aprobada',
    seen: 'Identidad actual',
    trust: 'Confiar en la nueva identidad',
    leave: 'Salir de este servidor',
    notNow: 'Ahora no',
  },
  listUnavailable: 'No se pudo descifrar tu lista de servidores. Los cambios no se sincronizan hasta que se pueda leer de nuevo.',
  listUnreachable: 'No se pudo cargar tu lista de servidores desde tu cuenta. Se muestra la copia de este dispositivo y los cambios no se sincronizan hasta que se cargue.',
  listSyncFailed: 'No se pudo guardar tu lista de servidores en tu cuenta. Se conserva en este dispositivo y se enviará de nuevo en breve.',
  changedBadge: 'Identidad cambiada',
  blockedBadge: 'Necesita la aplicación de escritorio',
  status: {
    member: 'Miembro',
    owner: 'Propietario',
  },
};

export default es;
