import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { initTranslations } from '../../i18n/setup';
import { useChannelStore } from '../../stores/channelStore';
import { PERMISSIONS as P, type Overwrite } from '../permissions';
import ViewAsRoleModal from './ViewAsRoleModal';

const roles = [
  { id: 1, name: 'everyone', permissions: Number(P.VIEW_CHANNELS | P.SEND_MESSAGES), is_default: 1 },
  { id: 2, name: 'Moderators', permissions: 2 ** 32 + 2 ** 29 },
  { id: 3, name: 'Co-Owners', permissions: 2 ** 43 },
];
const deny = (id: string, bits: bigint): Overwrite => ({ target_type: 'role', target_id: id, allow: 0n, deny: bits });
const allow = (id: string, bits: bigint): Overwrite => ({ target_type: 'role', target_id: id, allow: bits, deny: 0n });

const channelNames = () => within(screen.getByRole('list')).getAllByRole('listitem').map((item) => item.textContent);

describe('ViewAsRoleModal', () => {
  beforeAll(async () => {
    await initTranslations('en');
  });
  beforeEach(() => {
    useChannelStore.getState().setChannels([
      { id: 'general', name: 'general', type: 'text', position: 1 },
      { id: 'mods', name: 'mod-room', type: 'text', position: 2, categoryId: 'staff' },
      { id: 'vault', name: 'vault', type: 'text', position: 3 },
    ]);
  });

  it('lists what the chosen role would see, by the category and channel overwrites', () => {
    render(
      <ViewAsRoleModal
        roles={roles}
        overwritesByCategory={{ staff: [deny('1', P.VIEW_CHANNELS), allow('2', P.VIEW_CHANNELS)] }}
        overwritesByChannel={{ vault: [deny('1', P.VIEW_CHANNELS)] }}
        onClose={() => {}}
      />,
    );
    expect(screen.getByRole('dialog', { name: 'View Server As Role' })).toBeInTheDocument();
    expect(channelNames()).toEqual(['#general']);

    fireEvent.click(screen.getByRole('radio', { name: 'Moderators' }));
    expect(channelNames()).toEqual(['#general', '#mod-room']);

    fireEvent.click(screen.getByRole('radio', { name: 'Co-Owners' }));
    expect(channelNames()).toEqual(['#general', '#mod-room', '#vault']);
    expect(screen.getByText('Administrator: sees every channel.')).toBeInTheDocument();
  });

  it('starts the preview for the chosen role and closes, or says it failed and stays', async () => {
    const onClose = vi.fn();
    const onStart = vi.fn().mockResolvedValueOnce(false).mockResolvedValueOnce(true);
    render(<ViewAsRoleModal roles={roles} onStart={onStart} onClose={onClose} />);
    fireEvent.click(screen.getByRole('radio', { name: 'Moderators' }));

    fireEvent.click(screen.getByRole('button', { name: 'Start preview' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('The preview could not start.');
    expect(onClose).not.toHaveBeenCalled();

    fireEvent.click(screen.getByRole('button', { name: 'Start preview' }));
    await waitFor(() => expect(onClose).toHaveBeenCalled());
    expect(onStart).toHaveBeenNthCalledWith(2, '2');
  });
});
