const en = {
  title: 'Close Wrenhold While In Call?',
  message:
    'You are still connected to a voice session. Closing Wrenhold will disconnect you from voice or calls. Enable Close Button Minimizes to Tray if you want Wrenhold to stay connected in the background.',
  close: 'Close App',
  stay: 'Stay Open',
};

export default en;
export type LeaveTexts = typeof en;
