import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { initTranslations } from '../../../i18n/setup';
import { useMediaSessionStore } from '../../../stores/mediaSessionStore';
import { useVoiceStore } from '../../../stores/voiceStore';
import { VoiceBar } from './VoiceBar';
import { VoiceChannelMembers } from './VoiceChannelMembers';
import { VoiceChannelView } from './VoiceChannelView';

beforeAll(async () => {
  await initTranslations('en');
});
beforeEach(() => {
  useVoiceStore.setState({ activeChannelId: null, pendingChannelId: null, users: {}, roomUsersByChannel: {}, speakingByUser: {}, connecting: false, error: null, notice: null });
  useMediaSessionStore.setState({ statusLabel: 'Disconnected', error: null, remoteTracks: {} });
});

describe('voice members under a channel', () => {
  it('lists the room of a channel one is not in, with mute, deafen and moderator marks', () => {
    useVoiceStore.setState({
      roomUsersByChannel: {
        '3': [
          { id: 1, username: 'ana', muted: true },
          { id: 2, username: 'bo', deafened: true, serverMuted: true },
          { id: 3, username: 'cy', serverDeafened: true },
        ],
      },
    });
    render(<ul><VoiceChannelMembers channelId="3" channelName="Lounge" /></ul>);
    const list = within(screen.getByRole('list', { name: 'In Lounge' }));
    expect(list.getAllByRole('listitem')).toHaveLength(3);
    expect(list.getByRole('img', { name: 'Muted' })).toBeInTheDocument();
    expect(list.getByRole('img', { name: 'Muted by a moderator' })).toBeInTheDocument();
    expect(list.getByRole('img', { name: 'Deafened' })).toBeInTheDocument();
    expect(list.getByRole('img', { name: 'Deafened by a moderator' })).toBeInTheDocument();
  });

  it('rings the members who speak in one\'s own channel', () => {
    useVoiceStore.setState({ activeChannelId: '3', users: { '1': { id: 1, username: 'ana' }, '2': { id: 2, username: 'bo' } } });
    render(<ul><VoiceChannelMembers channelId="3" channelName="Lounge" /></ul>);
    act(() => useVoiceStore.getState().setSpeaking({ '2': true }));
    const list = within(screen.getByRole('list', { name: 'In Lounge' }));
    expect(list.getByText('bo').closest('li')).toHaveAttribute('data-speaking', 'true');
    expect(list.getByText('ana').closest('li')).not.toHaveAttribute('data-speaking');
  });

  it('opens a member\'s menu from the list and brings it into view once, not again as speakers change', () => {
    const scrolled = vi.fn();
    Element.prototype.scrollIntoView = scrolled;
    useVoiceStore.setState({ activeChannelId: '3', users: { '1': { id: 1, username: 'ana' }, '2': { id: 2, username: 'bo' } } });
    render(<ul><VoiceChannelMembers channelId="3" channelName="Lounge" /></ul>);
    fireEvent.click(screen.getByRole('button', { name: /bo/ }));
    expect(screen.getByRole('slider')).toBeInTheDocument();
    act(() => useVoiceStore.getState().setSpeaking({ '2': true }));
    act(() => useVoiceStore.getState().setSpeaking({ '1': true }));
    expect(scrolled).toHaveBeenCalledTimes(1);
    expect(scrolled).toHaveBeenCalledWith({ block: 'nearest' });
    Reflect.deleteProperty(Element.prototype, 'scrollIntoView');
  });

  it('shows nothing for an empty room', () => {
    const { container } = render(<ul><VoiceChannelMembers channelId="3" channelName="Lounge" /></ul>);
    expect(container.querySelector('li')).toBeNull();
  });
});

describe('the voice bar and channel view', () => {
  it('is absent outside voice and shows the status label and switches inside it', () => {
    const { rerender } = render(<VoiceBar />);
    expect(screen.queryByRole('region', { name: 'Voice connection' })).toBeNull();
    act(() => {
      useVoiceStore.setState({ activeChannelId: '3', voiceChannelName: 'Lounge', voiceServerName: 'Demo' });
      useMediaSessionStore.setState({ statusLabel: 'Connected' });
    });
    rerender(<VoiceBar />);
    const bar = within(screen.getByRole('region', { name: 'Voice connection' }));
    expect(bar.getByRole('status')).toHaveTextContent('Voice connected');
    expect(bar.getByText('Lounge / Demo')).toBeInTheDocument();
    for (const name of ['Mute', 'Deafen', 'Turn camera on', 'Leave voice']) expect(bar.getByRole('button', { name })).toBeInTheDocument();
  });

  it('never calls the voice channel end-to-end encrypted', () => {
    useVoiceStore.setState({ activeChannelId: '3' });
    render(<VoiceChannelView channel={{ id: '3', name: 'Lounge', type: 'voice', position: 0 }} />);
    const text = document.body.textContent ?? '';
    expect(text).toMatch(/not end-to-end encrypted/);
    expect(text.replace(/not end-to-end encrypted/g, '')).not.toMatch(/end-to-end|e2ee/i);
  });
});
