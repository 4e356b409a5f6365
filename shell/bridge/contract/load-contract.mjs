// Reads the bridge contract and checks it for the mistakes a hand edit makes:
// names in the wrong case, an event without its registration, an argument form
// the shell would reject for values the bridge itself sends.
import { readFileSync } from 'node:fs';

export const contractPath = new URL('./bridge-contract.json', import.meta.url);

const MEMBER_NAME = /^[a-z][A-Za-z0-9]*$/;
const COMMAND_NAME = /^[a-z][a-z0-9]*(_[a-z0-9]+)*$/;
const EVENT_NAME = /^[a-z][a-z0-9]*(-[a-z0-9]+)*$/;
const IDENTIFIER = /^[A-Za-z_$][A-Za-z0-9_$]*$/;
const TYPE_FIELD = /^([A-Za-z_$][A-Za-z0-9_$]*\??|\[[A-Za-z]+: string\])$/;

export const FORMS = ['?? null', '!!', 'bare'];
export const ARG_TYPES = ['any', 'boolean', 'string'];
// Payload mappings the bridge script defines; a registration without one passes
// the payload through.
export const MAPPINGS = ['passThrough', 'withDecodedChunk'];

function checkArgs(member, problems) {
  const where = `member ${member.name}`;
  if (member.args === undefined) return [];
  if (!Array.isArray(member.args)) {
    problems.push(`${where}: args must be a list`);
    return [];
  }
  const keys = new Set();
  let optionalSeen = false;
  const args = member.args.map((arg) => {
    const normalized = { ...arg, key: arg.key ?? arg.name };
    const label = `${where}, argument ${arg.name}`;
    if (!IDENTIFIER.test(arg.name ?? '')) problems.push(`${where}: argument name ${JSON.stringify(arg.name)} is not an identifier`);
    if (!MEMBER_NAME.test(normalized.key ?? '')) problems.push(`${label}: key ${JSON.stringify(normalized.key)} is not camel case`);
    if (keys.has(normalized.key)) problems.push(`${label}: key ${normalized.key} is sent twice`);
    keys.add(normalized.key);
    if (!FORMS.includes(arg.form)) problems.push(`${label}: form ${JSON.stringify(arg.form)} is not one of ${FORMS.join(', ')}`);
    if (!ARG_TYPES.includes(arg.type)) problems.push(`${label}: type ${JSON.stringify(arg.type)} is not one of ${ARG_TYPES.join(', ')}`);
    if (typeof arg.nullable !== 'boolean') problems.push(`${label}: nullable must be true or false`);
    if (typeof arg.pageType !== 'string' || arg.pageType === '') problems.push(`${label}: pageType must be a TypeScript type`);
    // The bridge sends null for an absent value and a boolean for `!!`; a shell
    // that refused those would reject calls the page made correctly.
    if (arg.form === '?? null' && arg.nullable !== true) problems.push(`${label}: the bridge sends null for it, so the shell must accept null`);
    if (arg.form === '!!' && arg.type === 'string') problems.push(`${label}: the bridge sends a boolean, which the shell would reject as not a string`);
    const optional = arg.form === '?? null';
    if (!optional && optionalSeen) problems.push(`${label}: a required argument cannot follow an optional one`);
    optionalSeen ||= optional;
    return normalized;
  });
  // The bridge leaves a bare key out when its value is absent; with other keys
  // beside it that needs a shape the script does not have.
  if (args.length > 1 && args.some((arg) => arg.form === 'bare')) {
    problems.push(`${where}: a bare argument must be the only argument`);
  }
  return args;
}

function checkMember(member, events, problems) {
  const where = `member ${member.name}`;
  if (!MEMBER_NAME.test(member.name ?? '')) problems.push(`member name ${JSON.stringify(member.name)} is not camel case`);
  switch (member.kind) {
    case 'command': {
      if (!COMMAND_NAME.test(member.command ?? '')) problems.push(`${where}: command ${JSON.stringify(member.command)} is not snake case`);
      if (typeof member.result !== 'string') problems.push(`${where}: result must be a TypeScript type`);
      if (member.inCommandTable !== undefined && typeof member.inCommandTable !== 'boolean') {
        problems.push(`${where}: inCommandTable must be true or false`);
      }
      return { ...member, args: checkArgs(member, problems), inCommandTable: member.inCommandTable ?? true };
    }
    case 'registration': {
      if (!member.name.startsWith('on')) problems.push(`${where}: a registration's name begins with "on"`);
      if (!events.has(member.event)) problems.push(`${where}: event ${JSON.stringify(member.event)} is not in the events table`);
      const mapping = member.mapping ?? 'passThrough';
      if (!MAPPINGS.includes(mapping)) problems.push(`${where}: mapping ${JSON.stringify(mapping)} is not one of ${MAPPINGS.join(', ')}`);
      return { ...member, mapping, payload: member.payload ?? events.get(member.event)?.payload };
    }
    case 'local':
      if (!('returns' in member)) problems.push(`${where}: a local member needs the value it returns`);
      if (typeof member.result !== 'string') problems.push(`${where}: result must be a TypeScript type`);
      return { ...member };
    default:
      problems.push(`${where}: kind ${JSON.stringify(member.kind)} is not command, registration or local`);
      return { ...member };
  }
}

function checkEvents(list, problems) {
  const events = new Map();
  for (const event of Array.isArray(list) ? list : []) {
    if (!EVENT_NAME.test(event.name ?? '')) problems.push(`event name ${JSON.stringify(event.name)} is not kebab case`);
    if (events.has(event.name)) problems.push(`event ${event.name} is listed twice`);
    if (typeof event.payload !== 'string') problems.push(`event ${event.name}: payload must be a TypeScript type`);
    events.set(event.name, { ...event, sent: event.sent ?? true, window: event.window ?? null });
  }
  return events;
}

function checkTypes(types, problems) {
  for (const [name, shape] of Object.entries(types ?? {})) {
    if (!/^[A-Z][A-Za-z0-9]*$/.test(name)) problems.push(`type name ${JSON.stringify(name)} is not Pascal case`);
    if (typeof shape === 'string') continue;
    if (shape === null || typeof shape !== 'object' || Array.isArray(shape)) {
      problems.push(`type ${name}: must be a TypeScript type text or an object of members`);
      continue;
    }
    for (const [field, fieldType] of Object.entries(shape)) {
      if (!TYPE_FIELD.test(field)) problems.push(`type ${name}: member ${JSON.stringify(field)} is not a plain name or index signature`);
      if (typeof fieldType !== 'string') problems.push(`type ${name}: member ${field} needs a TypeScript type text`);
    }
  }
}

// Returns { contract } or { problems } (a list of texts naming what is wrong).
export function validateContract(document) {
  const problems = [];
  if (document === null || typeof document !== 'object') return { problems: ['the contract is not a JSON object'] };
  if (!Array.isArray(document.members)) problems.push('members must be a list');
  if (!Array.isArray(document.events)) problems.push('events must be a list');
  const events = checkEvents(document.events, problems);
  checkTypes(document.types, problems);

  const members = (document.members ?? []).map((member) => checkMember(member, events, problems));
  const memberNames = new Set();
  for (const member of members) {
    if (memberNames.has(member.name)) problems.push(`member ${member.name} is listed twice`);
    memberNames.add(member.name);
  }
  const commands = members.filter((member) => member.kind === 'command');
  const commandNames = new Set();
  for (const command of commands) {
    if (commandNames.has(command.command)) problems.push(`command ${command.command} is used by two members`);
    commandNames.add(command.command);
  }
  const registrations = members.filter((member) => member.kind === 'registration');
  for (const event of events.values()) {
    const subscribers = registrations.filter((member) => member.event === event.name);
    // Pages subscribe through the bridge, except to events meant for one window
    // whose page listens without it.
    if (event.window === null && subscribers.length !== 1) {
      problems.push(`event ${event.name} needs exactly one registration member, has ${subscribers.length}`);
    }
    if (event.window !== null && subscribers.length !== 0) {
      problems.push(`event ${event.name} goes only to the ${event.window} window and has no bridge member`);
    }
  }

  if (problems.length > 0) return { problems };
  return {
    contract: {
      members,
      commands,
      registrations,
      events: [...events.values()],
      types: document.types ?? {},
    },
  };
}

export function loadContract(path = contractPath) {
  let document;
  try {
    document = JSON.parse(readFileSync(path, 'utf8'));
  } catch (error) {
    return { problems: [`cannot read ${path}: ${error.message}`] };
  }
  return validateContract(document);
}
