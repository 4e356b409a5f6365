import { render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { stubHttp } from '../../../test/httpStub';
import type { WelcomeRules } from '../board/boardTypes';
import { RulesView } from './RulesView';

const realm = 'https://realm.example';
let http: ReturnType<typeof stubHttp>;

beforeEach(() => {
  http = stubHttp({ [`GET ${realm}/api/expressions/manifest`]: () => ({ emotes: [] }) });
});
afterEach(() => http.stop());

const structured = (content: string): WelcomeRules => ({ rulesMode: 'structured', rulesMarkdown: '', rules: [{ id: 'r1', content, position: 0 }] });

describe('RulesView', () => {
  it.each([
    ['structured', structured('Be **kind**, see https://realm.example/faq')],
    ['Markdown', { rulesMode: 'markdown', rulesMarkdown: 'Be **kind**, see https://realm.example/faq', rules: [] } as WelcomeRules],
  ])('draws %s rule text with the message markup: formatting and links, no raw asterisks', (_mode, board) => {
    const { container } = render(<RulesView serverUrl={realm} board={board} />);
    expect(container.querySelector('strong')?.textContent).toBe('kind');
    expect(screen.getByRole('link', { name: 'https://realm.example/faq' })).toBeTruthy();
    expect(container.textContent).not.toContain('**');
  });
});
