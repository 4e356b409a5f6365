import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { TextField } from './TextField';

describe('TextField', () => {
  it('marks the field invalid and ties the error text to it instead of the hint', () => {
    const { rerender } = render(<TextField label="Server address" hint="Starts with https://" />);
    const input = screen.getByRole('textbox', { name: 'Server address' });
    expect(input).toHaveAccessibleDescription('Starts with https://');
    expect(input).not.toHaveAttribute('aria-invalid');

    rerender(<TextField label="Server address" hint="Starts with https://" error="Enter a valid address." />);
    expect(input).toHaveAttribute('aria-invalid', 'true');
    expect(input).toHaveAccessibleDescription('Enter a valid address.');
    expect(screen.getByRole('alert')).toHaveTextContent('Enter a valid address.');
  });
});
