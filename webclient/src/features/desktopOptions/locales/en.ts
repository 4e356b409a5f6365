const en = {
  title: 'Desktop',
  openOnStartup: { label: 'Open Wrenhold on Startup', description: 'Automatically launch when Windows starts' },
  minimizeToTray: { label: 'Close Button Minimizes to Tray', description: 'Keep Wrenhold running in the system tray instead of closing' },
  openLinksInApp: { label: 'Open Links in Wrenhold', description: 'Open links and embeds in an in-app window instead of your default browser' },
};

export default en;
export type DesktopOptionsTexts = typeof en;
