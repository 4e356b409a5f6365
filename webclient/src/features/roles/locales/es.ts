import type { RolesTexts } from './en';

const es: RolesTexts = {
  viewAs: {
    title: 'Ver el servidor como un rol',
    intro: 'Mira el servidor como lo ven los miembros que solo tienen este rol. Nadie más nota nada mientras lo previsualizas.',
    rolesLabel: 'Roles',
    defaultRole: 'todos',
    channelsHeading: 'Canales que ve este rol',
    channelCount_one: '{{count}} canal',
    channelCount_other: '{{count}} canales',
    everything: 'Administrador: ve todos los canales.',
    nothing: 'Este rol no puede ver ningún canal.',
    noRoles: 'Este servidor aún no tiene roles que previsualizar.',
    start: 'Iniciar vista previa',
    starting: 'Iniciando vista previa…',
    cancel: 'Cancelar',
    failed: 'No se pudo iniciar la vista previa. Inténtalo de nuevo en un momento.',
  },
};

export default es;
