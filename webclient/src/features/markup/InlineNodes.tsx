import type { ReactNode } from 'react';
import type { InlineNode } from './inline';
import { Spoiler } from './Spoiler';
import { TextRun } from './TextRun';
import styles from './Markup.module.css';

function InlineNodeView({ node }: { node: InlineNode }): ReactNode {
  switch (node.type) {
    case 'text':
      return <TextRun text={node.text} />;
    case 'code':
      return <code className={styles.inlineCode}>{node.text}</code>;
    case 'bolditalic':
      return (
        <strong>
          <em>
            <InlineNodes nodes={node.children} />
          </em>
        </strong>
      );
    case 'bold':
      return (
        <strong>
          <InlineNodes nodes={node.children} />
        </strong>
      );
    case 'italic':
      return (
        <em>
          <InlineNodes nodes={node.children} />
        </em>
      );
    case 'underline':
      return (
        <u className={styles.underline}>
          <InlineNodes nodes={node.children} />
        </u>
      );
    case 'strike':
      return (
        <s className={styles.strike}>
          <InlineNodes nodes={node.children} />
        </s>
      );
    case 'spoiler':
      return (
        <Spoiler>
          <InlineNodes nodes={node.children} />
        </Spoiler>
      );
  }
}

export function InlineNodes({ nodes }: { nodes: readonly InlineNode[] }) {
  return (
    <>
      {nodes.map((node, index) => (
        <InlineNodeView key={index} node={node} />
      ))}
    </>
  );
}
