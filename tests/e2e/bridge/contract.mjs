// The members of `window.electron` in their order, with the shell command or
// event each one uses. Command members carry one ordinary call and the
// argument object the shell must receive for it.

const command = (name, commandName, call, sends) => ({ name, kind: 'command', command: commandName, call, sends });
const registration = (name, event) => ({ name, kind: 'registration', event });

const sourceOpts = { types: ['screen', 'window'], thumbnailSize: { width: 320, height: 180 } };
const publisherOpts = { sourceId: 'screen:0:0', fps: 60, whipUrl: 'https://realm.example/whip', streamKey: 'k' };
const captureOpts = { sourceId: 'window:4242:0' };
const encoding = { hardwareEncoding: true, encoderBackend: 'auto' };
const entry = { at: 1, level: 'info', message: 'joined' };
const overlayState = { channel: 'General', members: [{ id: 'u1', speaking: true }] };

export const bridgeMembers = [
  command('getDesktopSources', 'desktop_sources', [sourceOpts], { opts: sourceOpts }),
  command('getDesktopAudioCaptureSupport', 'desktop_audio_capture_support', [], {}),
  command('startAppAudioCapture', 'app_audio_capture_start', [captureOpts], { opts: captureOpts }),
  command('stopAppAudioCapture', 'app_audio_capture_stop', ['1700000000000-1'], { captureId: '1700000000000-1' }),
  command('getNativeWhipPublisherSupport', 'native_whip_publisher_support', [{ refresh: true }], { opts: { refresh: true } }),
  command('listScreenShareGpus', 'list_screenshare_gpus', [], {}),
  command('listVideoCaptureDevices', 'list_video_capture_devices', [], {}),
  command('startNativeWhipPublisher', 'native_whip_publisher_start', [publisherOpts], { opts: publisherOpts }),
  command('stopNativeWhipPublisher', 'native_whip_publisher_stop', ['1700000000000-2'], { publisherId: '1700000000000-2' }),
  registration('onAppAudioCaptureData', 'app-audio-capture-data'),
  registration('onAppAudioCaptureStatus', 'app-audio-capture-status'),
  registration('onAppAudioCaptureStopped', 'app-audio-capture-stopped'),
  registration('onNativeWhipPublisherStatus', 'native-whip-publisher-status'),
  registration('onNativeWhipPublisherStopped', 'native-whip-publisher-stopped'),
  command('getAppVersion', 'get_app_version', [], {}),
  command('openScreenshareWizard', 'open_screenshare_wizard', [], {}),
  command('relaunchApp', 'app_relaunch', [], {}),
  command('checkForUpdates', 'check_for_updates', [], {}),
  command('queueNextUpdateInstall', 'queue_next_update_install', [], {}),
  command('downgradeClient', 'downgrade_client', [], {}),
  command('setUpdateChannel', 'set_update_channel', ['beta'], { channel: 'beta' }),
  command('getUpdateChannel', 'get_update_channel', [], {}),
  command('getUpdateStatus', 'get_update_status', [], {}),
  command('getNextUpdateCheckAt', 'get_next_update_check_at', [], {}),
  command('setVoiceDebugConsoleEnabled', 'set_voice_debug_console_enabled', [true], { enabled: true }),
  command('voiceDebugLog', 'voice_debug_log', [entry], { entry }),
  command('clientDebugLog', 'client_debug_log', [entry], { entry }),
  { name: 'captureTestDebugEnabled', kind: 'constant' },
  command('getDebugLogPaths', 'get_debug_log_paths', [], {}),
  command('getAppMetrics', 'get_app_metrics', [], {}),
  command('getOpenOnStartup', 'get_open_on_startup', [], {}),
  command('setOpenOnStartup', 'set_open_on_startup', [true], { enabled: true }),
  command('getMinimizeToTray', 'get_minimize_to_tray', [], {}),
  command('setMinimizeToTray', 'set_minimize_to_tray', [false], { enabled: false }),
  command('fixScreenshareFirewallRule', 'fix_screenshare_firewall_rule', [], {}),
  registration('onScreenshareFirewallRuleStatus', 'screenshare-firewall-rule-status'),
  command('getOpenLinksInApp', 'get_open_links_in_app', [], {}),
  command('setOpenLinksInApp', 'set_open_links_in_app', [true], { enabled: true }),
  command('getScreenShareVideoEncoding', 'get_screen_share_video_encoding', [], {}),
  command('setScreenShareVideoEncoding', 'set_screen_share_video_encoding', [encoding], { config: encoding }),
  command('getGameActivityState', 'get_game_activity_state', [], {}),
  command('setGameActivityEnabled', 'set_game_activity_enabled', [true], { enabled: true }),
  command('invalidateGameActivityCatalog', 'invalidate_game_activity_catalog', [], {}),
  command('quitApp', 'quit_app', [], {}),
  command('installUpdate', 'install_update', [], {}),
  command('openExternal', 'open_external_url', ['https://example.org/a?b=c'], { url: 'https://example.org/a?b=c' }),
  command('openPasskeyWindow', 'open_passkey_window', ['https://realm.example/passkey'], { url: 'https://realm.example/passkey' }),
  registration('onUpdateStatus', 'app-update-status'),
  command('obsOverlaySetEnabled', 'obs_overlay_set_enabled', [true, 3620], { enabled: true, port: 3620 }),
  command('obsOverlayUpdateState', 'obs_overlay_update_state', [overlayState], { overlayState }),
  command('embedLoginOpen', 'embed_login_open', ['twitch'], { platform: 'twitch' }),
  command('embedLoginStatus', 'embed_login_status', ['twitch'], { platform: 'twitch' }),
  command('embedLoginLogout', 'embed_login_logout', ['twitch'], { platform: 'twitch' }),
  command('theaterYouTubeCookieOpen', 'theater_youtube_cookie_open', [], {}),
  command('theaterYouTubeCookieStatus', 'theater_youtube_cookie_status', [], {}),
  command('theaterYouTubeCookieExport', 'theater_youtube_cookie_export', [], {}),
  command('theaterYouTubeCookieClear', 'theater_youtube_cookie_clear', [], {}),
  registration('onGameActivityState', 'game-activity-state'),
  command('setWindowFullscreen', 'set_window_fullscreen', [true], { fullscreen: true }),
  command('getWindowFullscreen', 'get_window_fullscreen', [], {}),
  registration('onWindowFullscreenChanged', 'window-fullscreen-changed'),
];

export const commandMembers = bridgeMembers.filter((member) => member.kind === 'command');
export const registrationMembers = bridgeMembers.filter((member) => member.kind === 'registration');
