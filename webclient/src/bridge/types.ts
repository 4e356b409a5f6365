// Shape of the desktop shell's bridge object. Every member is optional: an older or
// newer shell may lack any of them, and callers must treat a missing one as unsupported.

export type Unsubscribe = () => void;
type Listener<T> = (callback: (payload: T) => void) => Unsubscribe;

export interface OkResult {
  ok: boolean;
  reason?: string;
  message?: string;
  [extra: string]: unknown;
}

export interface AppVersionResult {
  version?: string;
}

export interface ScreenShareVideoEncodingReport {
  hardwareEncoding?: boolean;
  encoderBackend?: string;
  applied?: { encoderBackend?: string; [extra: string]: unknown };
  diagnostics?: { chromiumGpuCompositing?: string; [extra: string]: unknown };
  requiresRestart?: boolean;
  [extra: string]: unknown;
}

export interface UpdateStatus {
  state?: string;
  version?: string;
  [extra: string]: unknown;
}

export interface ElectronBridge {
  getDesktopSources(opts?: unknown): Promise<Array<{ id: string; name: string; thumbnail?: string; appIcon?: string }>>;
  getDesktopAudioCaptureSupport(): Promise<{ platform: string; appAudio: boolean; systemAudio: boolean }>;
  startAppAudioCapture(opts?: unknown): Promise<OkResult>;
  stopAppAudioCapture(captureId?: string): Promise<OkResult>;
  getNativeWhipPublisherSupport(opts?: unknown): Promise<OkResult>;
  listScreenShareGpus(): Promise<{ gpus: unknown[]; encoders: unknown[]; hasDiscrete: boolean }>;
  listVideoCaptureDevices(): Promise<unknown[]>;
  startNativeWhipPublisher(opts?: unknown): Promise<OkResult>;
  stopNativeWhipPublisher(publisherId?: string | null): Promise<OkResult>;
  onAppAudioCaptureData: Listener<unknown>;
  onAppAudioCaptureStatus: Listener<unknown>;
  onAppAudioCaptureStopped: Listener<unknown>;
  onNativeWhipPublisherStatus: Listener<unknown>;
  onNativeWhipPublisherStopped: Listener<unknown>;
  getAppVersion(): Promise<AppVersionResult>;
  openScreenshareWizard(): Promise<OkResult>;
  relaunchApp(): Promise<OkResult>;
  checkForUpdates(): Promise<OkResult>;
  queueNextUpdateInstall(): Promise<OkResult>;
  downgradeClient(): Promise<OkResult>;
  setUpdateChannel(channel: string): Promise<{ ok: boolean; channel: string }>;
  getUpdateChannel(): Promise<{ channel: string }>;
  getUpdateStatus(): Promise<UpdateStatus>;
  getNextUpdateCheckAt(): Promise<{ nextCheckAt: number | null }>;
  setVoiceDebugConsoleEnabled(enabled: boolean): Promise<OkResult>;
  voiceDebugLog(entry: unknown): Promise<null>;
  clientDebugLog(entry: unknown): Promise<null>;
  captureTestDebugEnabled(): boolean;
  getDebugLogPaths(): Promise<Record<string, string>>;
  getAppMetrics(): Promise<unknown>;
  getOpenOnStartup(): Promise<{ supported: boolean; enabled: boolean }>;
  setOpenOnStartup(enabled: boolean): Promise<OkResult>;
  getMinimizeToTray(): Promise<{ supported: boolean; enabled: boolean }>;
  setMinimizeToTray(enabled: boolean): Promise<OkResult>;
  fixScreenshareFirewallRule(): Promise<OkResult>;
  onScreenshareFirewallRuleStatus: Listener<unknown>;
  getOpenLinksInApp(): Promise<{ enabled: boolean }>;
  setOpenLinksInApp(enabled: boolean): Promise<OkResult>;
  getScreenShareVideoEncoding(): Promise<ScreenShareVideoEncodingReport>;
  setScreenShareVideoEncoding(config: unknown): Promise<OkResult>;
  getGameActivityState(): Promise<unknown>;
  setGameActivityEnabled(enabled: boolean): Promise<unknown>;
  invalidateGameActivityCatalog(): Promise<OkResult>;
  quitApp(): Promise<OkResult>;
  installUpdate(): Promise<OkResult>;
  openExternal(url: string): Promise<OkResult>;
  openPasskeyWindow(url: string): Promise<OkResult>;
  onUpdateStatus: Listener<UpdateStatus>;
  obsOverlaySetEnabled(enabled: boolean, port?: number | null): Promise<null>;
  obsOverlayUpdateState(state: unknown): Promise<null>;
  embedLoginOpen(platform: string): Promise<OkResult>;
  embedLoginStatus(platform: string): Promise<{ loggedIn: boolean; [extra: string]: unknown }>;
  embedLoginLogout(platform: string): Promise<OkResult>;
  theaterYouTubeCookieOpen(): Promise<OkResult>;
  theaterYouTubeCookieStatus(): Promise<{ loggedIn: boolean; cookieCount: number }>;
  theaterYouTubeCookieExport(): Promise<OkResult>;
  theaterYouTubeCookieClear(): Promise<OkResult>;
  onGameActivityState: Listener<unknown>;
  setWindowFullscreen(fullscreen: boolean): Promise<null>;
  getWindowFullscreen(): Promise<boolean>;
  onWindowFullscreenChanged: Listener<boolean>;
}

export type BridgeMethodName = {
  [K in keyof ElectronBridge]: ElectronBridge[K] extends (...args: never[]) => Promise<unknown> ? K : never;
}[keyof ElectronBridge];

export type BridgeListenerName = {
  [K in keyof ElectronBridge]: K extends `on${string}` ? K : never;
}[keyof ElectronBridge];

export type BridgeResult<K extends BridgeMethodName> = Awaited<ReturnType<ElectronBridge[K]>>;
