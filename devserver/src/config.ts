import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

export interface DevServerConfig {
  host: string;
  centralPort: number;
  realmPort: number;
  /** The media server's port; 0 picks a free one. */
  mediaPort: number;
  dataDir: string;
  /** Seed the demo admin account in a fresh data folder (off leaves the realm waiting for its owner). */
  seedAdmin: boolean;
  quiet: boolean;
}

/** The project root is the devserver folder's parent, wherever the built file runs from. */
const devserverRoot = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const DEFAULT_DATA_DIR = resolve(devserverRoot, '..', '.wrenhold-data');

export const HELP_TEXT = `Usage: ./wrenhold server [options]   (from devserver/: npm start -- [options])

Runs the local Wrenhold central service and one realm server.

Options:
  --central-port <port>  central service port (env WRENHOLD_CENTRAL_PORT, default 3001; 0 picks a free port)
  --realm-port <port>    realm server port (env WRENHOLD_REALM_PORT, default 3000; 0 picks a free port)
  --media-port <port>    media server port (env WRENHOLD_MEDIA_PORT, default 3002; 0 picks a free port)
  --data-dir <path>      data folder (env WRENHOLD_DATA_DIR, default <project>/.wrenhold-data)
  --no-admin             do not create the demo admin account in a fresh data folder;
                         the realm then prints a one-time owner setup token instead
  --quiet                do not log each request
  -h, --help             show this help
`;

function parsePort(text: string | undefined, fallback: number, name: string): number {
  if (text === undefined || text === '') return fallback;
  const port = Number(text);
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    throw new Error(`${name} must be a port number between 0 and 65535, got "${text}"`);
  }
  return port;
}

export type ParsedCommandLine = { help: true } | { help: false; config: DevServerConfig };

export function parseCommandLine(argv: string[], env: NodeJS.ProcessEnv): ParsedCommandLine {
  const { values } = parseArgs({
    args: argv,
    options: {
      'central-port': { type: 'string' },
      'realm-port': { type: 'string' },
      'media-port': { type: 'string' },
      'data-dir': { type: 'string' },
      'no-admin': { type: 'boolean' },
      quiet: { type: 'boolean' },
      help: { type: 'boolean', short: 'h' },
    },
    strict: true,
    allowPositionals: false,
  });
  if (values.help) return { help: true };
  const centralPort = parsePort(values['central-port'] ?? env.WRENHOLD_CENTRAL_PORT, 3001, '--central-port');
  const realmPort = parsePort(values['realm-port'] ?? env.WRENHOLD_REALM_PORT, 3000, '--realm-port');
  const mediaPort = parsePort(values['media-port'] ?? env.WRENHOLD_MEDIA_PORT, 3002, '--media-port');
  if (centralPort !== 0 && centralPort === realmPort) throw new Error('--central-port and --realm-port must differ');
  if (mediaPort !== 0 && (mediaPort === centralPort || mediaPort === realmPort)) throw new Error('--media-port must differ from the other ports');
  const dataDirText = values['data-dir'] ?? env.WRENHOLD_DATA_DIR;
  return {
    help: false,
    config: {
      host: '127.0.0.1',
      centralPort,
      realmPort,
      mediaPort,
      dataDir: dataDirText ? resolve(dataDirText) : DEFAULT_DATA_DIR,
      seedAdmin: !values['no-admin'],
      quiet: Boolean(values.quiet),
    },
  };
}
