import { describe, expect, it } from 'vitest';
import { takeScheduleMarker } from './scheduleMarker';

describe('takeScheduleMarker', () => {
  it.each([
    ['@schedule hello', true, 'hello'],
    ['hello @schedule', true, 'hello'],
    ['@SCHEDULE hi', true, 'hi'],
    ['a @schedule b @Schedule', true, 'a  b'],
    ['@schedule', true, ''],
    ['(@schedule) soon', true, '() soon'],
    ['@schedule, please', true, ', please'],
    ['mail@schedule.org', false, 'mail@schedule.org'],
    ['x_@schedule', false, 'x_@schedule'],
    ['@scheduled later', false, '@scheduled later'],
    ['@schedule_1', false, '@schedule_1'],
    ['plain text', false, 'plain text'],
  ])('%j', (text, marked, rest) => expect(takeScheduleMarker(text)).toEqual({ marked, text: rest }));
});
