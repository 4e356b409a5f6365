/**
 * The devserver's only log sink. Lines carry method, path (never the query string) and status:
 * tokens, passwords and codes travel in bodies and headers, which are never logged.
 */
export interface Logger {
  info(message: string): void;
  warn(message: string): void;
  error(message: string): void;
}

export function createLogger(tag: string, quiet: boolean): Logger {
  const write = (stream: NodeJS.WriteStream, level: string, message: string) => {
    if (quiet && level === 'info') return;
    stream.write(`[${tag}] ${level}: ${message}\n`);
  };
  return {
    info: (message) => write(process.stdout, 'info', message),
    warn: (message) => write(process.stderr, 'warn', message),
    error: (message) => write(process.stderr, 'error', message),
  };
}

export function pathOnly(url: string): string {
  const queryStart = url.indexOf('?');
  return queryStart === -1 ? url : url.slice(0, queryStart);
}
