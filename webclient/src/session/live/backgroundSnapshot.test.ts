import { describe, expect, it } from 'vitest';
import { snapshotWithMessage } from './backgroundSnapshot';

const loaded = () => ({
  channels: { activeChannelId: '1', unread: { '1': 2 }, mentions: {} },
  messages: { messagesByChannel: { '1': [{ id: 10, channel_id: 1, content: 'old' }] }, hasMore: { '1': false } },
});

describe('a message of a realm in the background', () => {
  it.each([
    ['counted and added to a loaded channel', loaded(), { id: 11, channel_id: 1 }, { unread: true, mentioned: true }, { '1': 3 }, { '1': 1 }, [10, 11]],
    ['counted without a mention', loaded(), { id: 11, channel_id: 1 }, { unread: true, mentioned: false }, { '1': 3 }, {}, [10, 11]],
    ['already there: neither added nor counted again', loaded(), { id: 10, channel_id: '1' }, { unread: true, mentioned: true }, { '1': 2 }, {}, [10]],
    ['in a channel never opened: counted, its history left to load', loaded(), { id: 12, channel_id: 2 }, { unread: true, mentioned: false }, { '1': 2, '2': 1 }, {}, [10]],
    ['in a realm never opened: counted', undefined, { id: 12, channel_id: 2 }, { unread: true, mentioned: true }, { '2': 1 }, { '2': 1 }, undefined],
  ])('%s', (_name, snapshot, message, counts, unread, mentions, channelOneIds) => {
    const next = snapshotWithMessage(snapshot, message, counts) as { channels: { unread: object; mentions: object }; messages?: { messagesByChannel: Record<string, Array<{ id: number }>> } };
    expect(next.channels.unread).toEqual(unread);
    expect(next.channels.mentions).toEqual(mentions);
    expect(next.messages?.messagesByChannel['1']?.map((m) => m.id)).toEqual(channelOneIds);
    expect(next.messages?.messagesByChannel['2']).toBeUndefined();
  });

  it('keeps the rest of the snapshot and does not change the one it was given', () => {
    const before = loaded();
    const next = snapshotWithMessage(before, { id: 11, channel_id: 1 }, { unread: true, mentioned: false }) as ReturnType<typeof loaded>;
    expect(next.channels.activeChannelId).toBe('1');
    expect(next.messages.hasMore).toEqual({ '1': false });
    expect(before.messages.messagesByChannel['1']).toHaveLength(1);
    expect(before.channels.unread).toEqual({ '1': 2 });
  });

  it('a message without a channel changes nothing', () => {
    const before = loaded();
    expect(snapshotWithMessage(before, { id: 11 }, { unread: true, mentioned: true })).toBe(before);
  });
});
