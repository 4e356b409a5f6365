import { HELP_TEXT, parseCommandLine } from './config.js';
import { startDevServer } from './server.js';

async function main(): Promise<void> {
  let parsed;
  try {
    parsed = parseCommandLine(process.argv.slice(2), process.env);
  } catch (error) {
    process.stderr.write(`${(error as Error).message}\n\n${HELP_TEXT}`);
    process.exit(2);
  }
  if (parsed.help) {
    process.stdout.write(HELP_TEXT);
    return;
  }
  const server = await startDevServer(parsed.config);
  const say = (line: string) => process.stdout.write(`[devserver] ${line}\n`);
  say(`central listening on ${server.centralUrl}`);
  say(`realm listening on ${server.realmUrl}`);
  say(`media listening on ${server.mediaUrl}`);
  say(`data folder ${server.dataDir}`);
  if (server.firstStart?.adminPassword) {
    say(`demo admin account: username "admin", password "${server.firstStart.adminPassword}"`);
    say('  this password is shown only now; only its hash is kept');
  }
  if (server.firstStart?.ownerSetupToken) {
    say(`owner setup token: ${server.firstStart.ownerSetupToken}`);
    say('  sign in to the realm and enter it to become its owner; it is shown only now');
  }
  say('ready');

  let stopping = false;
  const stop = async (signal: string) => {
    if (stopping) return;
    stopping = true;
    say(`stopping (${signal})`);
    await server.close();
    process.exit(0);
  };
  process.on('SIGINT', () => void stop('SIGINT'));
  process.on('SIGTERM', () => void stop('SIGTERM'));
}

main().catch((error) => {
  process.stderr.write(`[devserver] error: failed to start: ${(error as Error).message}\n`);
  process.exit(1);
});
