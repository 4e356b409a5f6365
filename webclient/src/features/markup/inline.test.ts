import { describe, expect, it } from 'vitest';
import { parseInline, type InlineNode } from './inline';

/** A compact picture of the tree: styles as tags, text as is. */
function show(nodes: InlineNode[]): string {
  return nodes
    .map((node) => {
      if (node.type === 'text') return node.text;
      if (node.type === 'code') return `<code>${node.text}</code>`;
      return `<${node.type}>${show(node.children)}</${node.type}>`;
    })
    .join('');
}

describe('inline formatting', () => {
  it.each([
    ['each delimiter', '`c` ***bi*** **b** __u__ ~~s~~ ||sp|| *i*', '<code>c</code> <bolditalic>bi</bolditalic> <bold>b</bold> <underline>u</underline> <strike>s</strike> <spoiler>sp</spoiler> <italic>i</italic>'],
    ['code content is not formatted', '`**not bold**`', '<code>**not bold**</code>'],
    ['bold ends at the first following pair; lone stars stay', '**bold *and italic***', '<bold>bold *and italic</bold>*'],
    ['nesting', '**bold __under ~~struck~~__**', '<bold>bold <underline>under <strike>struck</strike></underline></bold>'],
    ['spoiler holds formatting', '||**x**||', '<spoiler><bold>x</bold></spoiler>'],
    ['unmatched delimiters stay as typed', '** __ ~~ || `', '** __ ~~ || `'],
    ['a delimiter needs a character between', '`` |||| ~~~~ ____', '`` |||| ~~~~ ____'],
    ['a lone star pairs with the next star', '** a *', '<italic>* a </italic>'],
    ['a longer delimiter that fails falls back to a shorter one', '***a**', '<bold>*a</bold>'],
    ['a code span hides the delimiters inside it', 'a `b* c` d*', 'a <code>b* c</code> d*'],
    ['the earlier position wins over the delimiter order', '*a `b* c`', '<italic>a `b</italic> c`'],
  ])('%s', (_name, text, expected) => {
    expect(show(parseInline(text))).toBe(expected);
  });

  it('draws nesting past the limit as typed text', () => {
    const deep = Array.from({ length: 40 }, (_, index) => (index % 2 ? '__' : '~~')).join('') + 'x';
    const text = deep + [...deep.slice(0, -1)].reverse().join('');
    let depth = 0;
    let nodes = parseInline(text);
    while (nodes.some((node) => 'children' in node)) {
      depth += 1;
      nodes = nodes.flatMap((node) => ('children' in node ? node.children : []));
    }
    expect(depth).toBeLessThanOrEqual(16);
  });

  it('handles thousands of unmatched delimiters and a 100 KB line in bounded time', () => {
    const hostile = ['*_~|`'.repeat(20_000), 'a'.repeat(100_000), '**a'.repeat(20_000), '||'.repeat(30_000) + 'x'];
    const started = performance.now();
    for (const text of hostile) parseInline(text);
    expect(performance.now() - started).toBeLessThan(3_000);
  });
});
