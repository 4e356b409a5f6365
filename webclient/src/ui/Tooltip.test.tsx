import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { IconButton } from './IconButton';
import { Menu } from './Menu';
import { fitBubble } from './tooltipPlacement';

describe('fitBubble', () => {
  const viewport = { width: 800, height: 600 };
  it.each([
    ['fits: stays put', { left: 100, right: 180, top: 50, bottom: 70 }, 'top', { shiftX: 0, flip: false }],
    ['past the right edge: moves left', { left: 760, right: 840, top: 50, bottom: 70 }, 'top', { shiftX: -48, flip: false }],
    ['past the left edge: moves right', { left: -30, right: 50, top: 50, bottom: 70 }, 'top', { shiftX: 38, flip: false }],
    ['wider than the window: the left edge wins', { left: -10, right: 900, top: 50, bottom: 70 }, 'top', { shiftX: 18, flip: false }],
    ['above the top edge: flips below', { left: 100, right: 180, top: -20, bottom: 2 }, 'top', { shiftX: 0, flip: true }],
    ['below the bottom edge: flips above', { left: 100, right: 180, top: 590, bottom: 612 }, 'bottom', { shiftX: 0, flip: true }],
  ] as const)('%s', (_name, box, placement, expected) => {
    expect(fitBubble(box, placement, viewport)).toEqual(expected);
  });
});

function ThemePicker({ onPick }: { onPick: (id: string) => void }) {
  return (
    <Menu
      label="Theme"
      items={[{ id: 'a', label: 'Dark', checked: true, onSelect: () => onPick('a') }, { id: 'b', label: 'Light', checked: false, onSelect: () => onPick('b') }]}
      trigger={({ ref, ...props }) => <IconButton ref={ref} label="Theme" icon={<span />} {...props} />}
    />
  );
}

describe('Tooltip on a menu button', () => {
  it('hides while the menu is open and stays closed after a choice, until the pointer comes back', () => {
    const picked: string[] = [];
    render(<ThemePicker onPick={(id) => picked.push(id)} />);
    const trigger = screen.getByRole('button', { name: 'Theme' });

    fireEvent.mouseEnter(trigger);
    expect(screen.getByRole('tooltip')).toHaveTextContent('Theme');

    fireEvent.click(trigger);
    expect(screen.queryByRole('tooltip')).not.toBeInTheDocument();

    fireEvent.click(screen.getByRole('menuitemradio', { name: 'Light' }));
    expect(picked).toEqual(['b']);
    expect(screen.queryByRole('menu')).not.toBeInTheDocument();
    expect(document.activeElement).toBe(trigger);
    expect(screen.queryByRole('tooltip')).not.toBeInTheDocument();

    fireEvent.mouseLeave(trigger);
    fireEvent.mouseEnter(trigger);
    expect(screen.getByRole('tooltip')).toBeInTheDocument();
  });

  it('stays closed after a choice made with the keyboard, and shows again on the next focus', () => {
    render(<ThemePicker onPick={() => {}} />);
    const trigger = screen.getByRole('button', { name: 'Theme' });
    fireEvent.click(trigger);
    fireEvent.keyDown(screen.getByRole('menuitemradio', { name: 'Dark' }), { key: 'Escape' });
    expect(document.activeElement).toBe(trigger);
    expect(screen.queryByRole('tooltip')).not.toBeInTheDocument();

    fireEvent.blur(trigger);
    fireEvent.focus(trigger);
    expect(screen.getByRole('tooltip')).toBeInTheDocument();
  });

  it('shows on the next hover after the menu was left with Tab', () => {
    render(<ThemePicker onPick={() => {}} />);
    const trigger = screen.getByRole('button', { name: 'Theme' });
    fireEvent.click(trigger);
    fireEvent.keyDown(screen.getByRole('menuitemradio', { name: 'Dark' }), { key: 'Tab' });
    expect(screen.queryByRole('menu')).not.toBeInTheDocument();
    fireEvent.mouseEnter(trigger);
    expect(screen.getByRole('tooltip')).toBeInTheDocument();
  });
});
