// A feature area is reached only through its index.ts. This rule resolves each import
// (relative or from src/) against the importing file and reports one that lands inside
// another area's folder, below its index.
import { dirname, join, normalize, relative, sep } from 'node:path';

/** The area folder a path lies in, or null; `rest` is the path inside that folder. */
function areaOf(pathFromRoot) {
  const parts = normalize(pathFromRoot).split(sep);
  const at = parts.findIndex((part, index) => part === 'features' && parts[index - 1] === 'src');
  if (at < 0 || parts.length < at + 3) return null;
  return { area: parts[at + 1], rest: parts.slice(at + 2).join('/') };
}

const isIndex = (rest) => /^index(\.tsx?)?$/.test(rest);

export const featureBoundaries = {
  meta: {
    type: 'problem',
    docs: { description: 'Import another feature area only through its index.ts.' },
    messages: {
      internal: 'Import "{{area}}" through its index (features/{{area}}), not its internal module "{{rest}}".',
    },
    schema: [],
  },
  create(context) {
    const root = context.cwd;
    const file = relative(root, context.filename);
    const own = areaOf(file);
    function check(node) {
      const source = node.source?.value;
      if (typeof source !== 'string') return;
      let target;
      if (source.startsWith('.')) target = join(dirname(file), source);
      else if (source.startsWith('src/')) target = source;
      else return;
      const hit = areaOf(relative(root, join(root, target)));
      if (!hit || isIndex(hit.rest) || hit.area === own?.area) return;
      context.report({ node: node.source, messageId: 'internal', data: { area: hit.area, rest: hit.rest } });
    }
    return {
      ImportDeclaration: check,
      ExportNamedDeclaration: check,
      ExportAllDeclaration: check,
      ImportExpression: check,
    };
  },
};

export default { rules: { 'feature-boundaries': featureBoundaries } };
