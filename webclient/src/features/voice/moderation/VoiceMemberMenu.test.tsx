import { fireEvent, render, screen, within } from '@testing-library/react';
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { i18n, initTranslations } from '../../../i18n/setup';
import { useVoiceStore } from '../../../stores/voiceStore';
import { PERMISSIONS } from '../../permissions';
import en from './locales/en';
import es from './locales/es';
import { VoiceMemberMenu, type VoiceMemberMenuProps } from './VoiceMemberMenu';

const { SERVER_MUTE_MEMBERS: MUTE, SERVER_DEAFEN_MEMBERS: DEAFEN, MOVE_VOICE_MEMBERS: MOVE } = PERMISSIONS;
const CHANNELS = [
  { id: 10, name: 'Lounge' },
  { id: 11, name: 'Gaming' },
];

beforeAll(async () => {
  await initTranslations('en');
  // The voice area hands these texts over under "voice.moderation"; added here so the test
  // does not depend on the rest of that area.
  i18n.addResourceBundle('en', 'translation', { voice: { moderation: en } }, true, false);
  i18n.addResourceBundle('es', 'translation', { voice: { moderation: es } }, true, false);
});

function show(over: Partial<VoiceMemberMenuProps> = {}) {
  const socket = { connected: true, emitWithAck: vi.fn(() => Promise.resolve({ ok: true as const, answer: { ok: true } })) };
  const onLeave = vi.fn();
  const props: VoiceMemberMenuProps = {
    member: { id: 2, username: 'robin' },
    channelId: 10,
    selfId: 1,
    rights: Number(MUTE | DEAFEN | MOVE),
    voiceChannels: CHANNELS,
    blocked: false,
    volumePct: 50,
    socket,
    onLeave,
    ...over,
  };
  render(<VoiceMemberMenu {...props} />);
  return { socket, onLeave };
}

/** The menu as its volume reads from the voice store, the way the members list shows it. */
function StoreVolumeMenu() {
  const volume = useVoiceStore((state) => state.peerVolumeByUser['2'] ?? 50);
  return <VoiceMemberMenu member={{ id: 2 }} channelId={10} selfId={1} rights={0} voiceChannels={CHANNELS} blocked={false} volumePct={volume} socket={null} onLeave={() => undefined} />;
}

describe('the voice member menu', () => {
  it('shows the volume as a 0–300 slider in steps of 5 with its percentage, and stores a change', () => {
    render(<StoreVolumeMenu />);
    const slider = screen.getByRole('slider', { name: 'User Volume' });
    expect(slider).toHaveAttribute('min', '0');
    expect(slider).toHaveAttribute('max', '300');
    expect(slider).toHaveAttribute('step', '5');
    expect(screen.getByText('50%')).toBeInTheDocument();
    fireEvent.change(slider, { target: { value: '250' } });
    expect(useVoiceStore.getState().peerVolumeByUser).toEqual({ '2': 250 });
    expect(screen.getByText('250%')).toBeInTheDocument();
    expect(screen.queryByRole('group', { name: 'Voice moderation' })).toBeNull();
  });

  it('calls the given volume callback with the member id', () => {
    const onVolumeChange = vi.fn();
    show({ onVolumeChange, volumePct: 120 });
    expect(screen.getByText('120%')).toBeInTheDocument();
    fireEvent.change(screen.getByRole('slider'), { target: { value: '0' } });
    expect(onVolumeChange).toHaveBeenCalledWith('2', 0);
  });

  it('replaces the slider of a blocked member by the notice', () => {
    show({ blocked: true, volumePct: 300 });
    expect(screen.queryByRole('slider')).toBeNull();
    expect(screen.getByText('Blocked')).toBeInTheDocument();
    expect(screen.getByText('Volume unavailable for blocked users')).toBeInTheDocument();
  });

  it.each([
    { name: 'all three rights', rights: MUTE | DEAFEN | MOVE, items: ['Server Mute', 'Server Deafen', 'Move To Voice', 'Disconnect from Voice'] },
    { name: 'mute and deafen', rights: MUTE | DEAFEN, items: ['Server Mute', 'Server Deafen'] },
    { name: 'move', rights: MOVE, items: ['Move To Voice', 'Disconnect from Voice'] },
    { name: 'none', rights: 0n, items: [] },
  ])('with $name shows $items', ({ rights, items }) => {
    show({ rights: Number(rights) });
    const group = screen.queryByRole('group', { name: 'Voice moderation' });
    expect(group ? Array.from(group.querySelectorAll('button')).map((item) => item.textContent) : []).toEqual(items);
  });

  it('sends the server mute of a muted member as an unmute over the socket', () => {
    const { socket } = show({ member: { id: 2, serverMuted: true } });
    fireEvent.click(screen.getByRole('menuitem', { name: 'Server Unmute' }));
    expect(socket.emitWithAck).toHaveBeenCalledWith('voice:mod:state', { channelId: '10', userId: '2', muted: false }, expect.any(Number));
  });

  it('moves a member to another voice channel from the submenu', () => {
    const { socket } = show();
    fireEvent.click(screen.getByRole('button', { name: 'Move To Voice' }));
    const submenu = screen.getByRole('menu', { name: 'Move To Voice' });
    expect(within(submenu).getAllByRole('menuitem').map((item) => item.textContent)).toEqual(['Move to Gaming']);
    fireEvent.click(within(submenu).getByRole('menuitem', { name: 'Move to Gaming' }));
    expect(socket.emitWithAck).toHaveBeenCalledWith('voice:mod:move', { fromChannelId: '10', toChannelId: '11', userId: '2' }, expect.any(Number));
  });

  it('offers the own entry Leave Voice instead of a disconnect, and no volume', () => {
    const { socket, onLeave } = show({ member: { id: 1 } });
    expect(screen.queryByRole('slider')).toBeNull();
    expect(screen.queryByRole('menuitem', { name: 'Disconnect from Voice' })).toBeNull();
    fireEvent.click(screen.getByRole('menuitem', { name: 'Leave Voice' }));
    expect(onLeave).toHaveBeenCalledTimes(1);
    expect(socket.emitWithAck).not.toHaveBeenCalled();
  });

  it('adds nothing to the own entry without any of the voice rights', () => {
    show({ member: { id: 1 }, rights: 0 });
    expect(screen.queryByRole('menuitem')).toBeNull();
    expect(screen.queryByRole('slider')).toBeNull();
    expect(document.querySelector('.panel')).toBeNull();
  });

  it('reads in Spanish', async () => {
    await i18n.changeLanguage('es');
    try {
      show({ blocked: true });
      expect(screen.getByText('Volumen no disponible para usuarios bloqueados')).toBeInTheDocument();
      expect(screen.getByRole('menuitem', { name: 'Desconectar de la voz' })).toBeInTheDocument();
    } finally {
      await i18n.changeLanguage('en');
    }
  });
});
