// Checks a JSON value against a result or payload type of the bridge contract,
// far enough to catch a member typed as one kind of value while the shell sends
// another. It understands primitives, null, unions, arrays, intersections and
// the contract's named interfaces; any other type text is taken as met.

function splitTopLevel(text, separator) {
  const parts = [];
  let depth = 0;
  let start = 0;
  for (let i = 0; i < text.length; i += 1) {
    const ch = text[i];
    if (ch === '{' || ch === '(' || ch === '<' || ch === '[') depth += 1;
    else if (ch === '}' || ch === ')' || ch === '>' || ch === ']') depth -= 1;
    else if (depth === 0 && text.startsWith(separator, i)) {
      parts.push(text.slice(start, i).trim());
      start = i + separator.length;
      i += separator.length - 1;
    }
  }
  parts.push(text.slice(start).trim());
  return parts;
}

const primitives = {
  boolean: (value) => typeof value === 'boolean',
  string: (value) => typeof value === 'string',
  number: (value) => typeof value === 'number',
  null: (value) => value === null,
  true: (value) => value === true,
  false: (value) => value === false,
};

// Returns the problems found, each naming the path into the value; none when it conforms.
export function shapeProblems(value, typeText, types, where = 'result') {
  const text = typeText.trim();
  const union = splitTopLevel(text, '|');
  if (union.length > 1) {
    const fits = union.some((part) => shapeProblems(value, part, types, where).length === 0);
    return fits ? [] : [`${where}: ${JSON.stringify(value)} is not ${text}`];
  }
  const intersection = splitTopLevel(text, '&');
  if (intersection.length > 1) return intersection.flatMap((part) => shapeProblems(value, part, types, where));
  if (text.endsWith('[]')) {
    if (!Array.isArray(value)) return [`${where}: ${JSON.stringify(value)} is not an array`];
    return value.flatMap((item, index) => shapeProblems(item, text.slice(0, -2), types, `${where}[${index}]`));
  }
  if (primitives[text]) return primitives[text](value) ? [] : [`${where}: ${JSON.stringify(value)} is not ${text}`];
  const named = types[text];
  if (typeof named === 'string') return shapeProblems(value, named, types, where);
  if (named && typeof named === 'object') {
    if (value === null || typeof value !== 'object' || Array.isArray(value)) {
      return [`${where}: ${JSON.stringify(value)} is not an object (${text})`];
    }
    return Object.entries(named).flatMap(([field, fieldType]) => {
      if (field.startsWith('[')) return [];
      const optional = field.endsWith('?');
      const key = optional ? field.slice(0, -1) : field;
      if (!(key in value)) return optional ? [] : [`${where}.${key} is missing (${text})`];
      return shapeProblems(value[key], fieldType, types, `${where}.${key}`);
    });
  }
  return [];
}
