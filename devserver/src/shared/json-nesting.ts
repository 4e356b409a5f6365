import type { FastifyInstance } from 'fastify';
import { HttpError } from './http-error.js';

/** No request body of ours nests deeper than a few levels; far deeper ones are only ever attacks. */
export const MAX_JSON_NESTING = 64;

/** How deep arrays and objects nest in a JSON text, read without parsing it. */
export function jsonNesting(text: string): number {
  let depth = 0;
  let deepest = 0;
  let inString = false;
  for (let index = 0; index < text.length; index++) {
    const char = text[index];
    if (inString) {
      if (char === '\\') index++;
      else if (char === '"') inString = false;
    } else if (char === '"') {
      inString = true;
    } else if (char === '[' || char === '{') {
      deepest = Math.max(deepest, ++depth);
    } else if (char === ']' || char === '}') {
      depth--;
    }
  }
  return deepest;
}

/**
 * Replaces the JSON body parser with one that refuses bodies nested deeper than MAX_JSON_NESTING
 * before parsing, so that schema checks and anything else that walks the value never meet one.
 */
export function limitJsonNesting(app: FastifyInstance): void {
  const parseJson = app.getDefaultJsonParser('error', 'error');
  app.removeContentTypeParser('application/json');
  app.addContentTypeParser('application/json', { parseAs: 'string' }, (request, body, done) => {
    if (jsonNesting(body as string) > MAX_JSON_NESTING) {
      return done(new HttpError(400, `JSON nested deeper than ${MAX_JSON_NESTING} levels`, 'VALIDATION_FAILED'), undefined);
    }
    parseJson(request, body as string, done);
  });
}
