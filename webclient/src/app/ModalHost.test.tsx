import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeAll, describe, expect, it } from 'vitest';
import { initTranslations } from '../i18n/setup';
import { useUIStore } from '../stores/uiStore';
import { ModalHost } from './ModalHost';

describe('ModalHost', () => {
  beforeAll(async () => {
    await initTranslations('en');
  });

  it('loads the open dialog on demand and closes it through the store', async () => {
    render(<ModalHost />);
    act(() => useUIStore.getState().openModal('KickMemberDialog', { userId: 'u1', username: 'wren' }));
    expect(useUIStore.getState().activeModal).toEqual({ id: 'KickMemberDialog', props: { userId: 'u1', username: 'wren' } });
    const dialog = await screen.findByRole('alertdialog', { name: 'Kick Member' });
    expect(dialog).toHaveTextContent('Kick wren from this server?');
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(dialog).not.toBeInTheDocument();
    expect(useUIStore.getState().activeModal).toBeNull();
  });

  it('opens a dialog without props by its id alone', async () => {
    render(<ModalHost />);
    act(() => useUIStore.getState().openModal('FriendsModal'));
    expect(await screen.findByRole('dialog', { name: 'FriendsModal' })).toBeInTheDocument();
  });

  it('refuses, at compile time, a dialog opened with the wrong props', () => {
    // Never run: the type check (`npm run typecheck`) fails if any of these compiles.
    const wrongOpens = () => {
      const { openModal } = useUIStore.getState();
      // @ts-expect-error a kick names the member it is about
      openModal('KickMemberDialog');
      // @ts-expect-error these props belong to another dialog
      openModal('ProfileViewerModal', { channelId: 'c1' });
      // @ts-expect-error no such dialog
      openModal('NoSuchModal');
    };
    expect(wrongOpens).toBeTypeOf('function');
  });
});
