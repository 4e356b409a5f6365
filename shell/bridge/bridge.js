// Builds `window.electron`, the web client's only way into the desktop shell.
//
// The window shell injects this file into the top-level document of its pages
// before any page script runs. It relies on the shell's page API,
// `window.__WRENHOLD_SHELL__` ({ invoke(command, args), listen(event, handler) }),
// which the shell installs before this script. Written as a plain ES2020 script
// (no modules, no dependencies) because the embedded engine is Chromium 102.
(function () {
  'use strict';

  // Frames inside a page must not reach native code; the shell injects into the
  // main frame only, but this keeps the rule even where an engine injects into
  // every frame.
  if (window !== window.top) return;

  // A page that defined its own bridge keeps it.
  if (typeof window.electron !== 'undefined') return;

  // Without the shell's page API this is a plain browser page (for example the
  // web client opened in a normal browser): the web client detects the desktop
  // by the presence of `window.electron`, so it must not exist here.
  var shell = window.__WRENHOLD_SHELL__;
  if (!shell || typeof shell.invoke !== 'function' || typeof shell.listen !== 'function') return;

  // Every call carries an argument object, empty when the command takes none,
  // so the shell always reads its arguments from an object.
  function invoke(command, args) {
    return shell.invoke(command, args);
  }

  function noArgs(command) {
    return function () {
      return invoke(command, {});
    };
  }

  // A bare value the page did not give leaves its key out, so the shell reports
  // the missing argument instead of receiving an undefined one.
  function bare(key, value) {
    var args = {};
    if (value !== undefined) args[key] = value;
    return args;
  }

  function doNothing() {}

  function passThrough(payload) {
    return payload;
  }

  function subscriber(eventName, mapPayload) {
    return function (callback) {
      if (typeof callback !== 'function') return doNothing;
      var subscription = shell.listen(eventName, function (event) {
        callback(mapPayload(event.payload));
      });
      // Unsubscribing before the shell confirmed the subscription still takes
      // effect: it waits for the confirmation first. Failures of either step
      // leave nothing the page could act on, so they are dropped.
      return function unsubscribe() {
        return Promise.resolve(subscription)
          .then(function (unlisten) {
            return unlisten();
          })
          .then(doNothing, doNothing);
      };
    };
  }

  function base64ToArrayBuffer(text) {
    var binary = atob(text);
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
    return bytes.buffer;
  }

  // Audio samples travel as base64 text; pages want the raw bytes.
  function withDecodedChunk(payload) {
    if (typeof payload !== 'object' || payload === null) return payload;
    if (!payload.chunkBase64 || payload.chunk) return payload;
    var copy = Object.assign({}, payload);
    copy.chunk = base64ToArrayBuffer(payload.chunkBase64);
    return copy;
  }

  var electron = {
    getDesktopSources: function (opts) {
      return invoke('desktop_sources', { opts: opts ?? null });
    },
    getDesktopAudioCaptureSupport: noArgs('desktop_audio_capture_support'),
    startAppAudioCapture: function (opts) {
      return invoke('app_audio_capture_start', { opts: opts ?? null });
    },
    stopAppAudioCapture: function (captureId) {
      return invoke('app_audio_capture_stop', { captureId: captureId ?? null });
    },
    getNativeWhipPublisherSupport: function (opts) {
      return invoke('native_whip_publisher_support', { opts: opts ?? null });
    },
    listScreenShareGpus: noArgs('list_screenshare_gpus'),
    listVideoCaptureDevices: noArgs('list_video_capture_devices'),
    startNativeWhipPublisher: function (opts) {
      return invoke('native_whip_publisher_start', { opts: opts ?? null });
    },
    stopNativeWhipPublisher: function (publisherId) {
      return invoke('native_whip_publisher_stop', { publisherId: publisherId ?? null });
    },
    onAppAudioCaptureData: subscriber('app-audio-capture-data', withDecodedChunk),
    onAppAudioCaptureStatus: subscriber('app-audio-capture-status', passThrough),
    onAppAudioCaptureStopped: subscriber('app-audio-capture-stopped', passThrough),
    onNativeWhipPublisherStatus: subscriber('native-whip-publisher-status', passThrough),
    onNativeWhipPublisherStopped: subscriber('native-whip-publisher-stopped', passThrough),
    getAppVersion: noArgs('get_app_version'),
    openScreenshareWizard: noArgs('open_screenshare_wizard'),
    relaunchApp: noArgs('app_relaunch'),
    checkForUpdates: noArgs('check_for_updates'),
    queueNextUpdateInstall: noArgs('queue_next_update_install'),
    downgradeClient: noArgs('downgrade_client'),
    setUpdateChannel: function (channel) {
      return invoke('set_update_channel', bare('channel', channel));
    },
    getUpdateChannel: noArgs('get_update_channel'),
    getUpdateStatus: noArgs('get_update_status'),
    getNextUpdateCheckAt: noArgs('get_next_update_check_at'),
    setVoiceDebugConsoleEnabled: function (enabled) {
      return invoke('set_voice_debug_console_enabled', { enabled: !!enabled });
    },
    voiceDebugLog: function (entry) {
      return invoke('voice_debug_log', { entry: entry ?? null });
    },
    clientDebugLog: function (entry) {
      return invoke('client_debug_log', { entry: entry ?? null });
    },
    captureTestDebugEnabled: function () {
      return true;
    },
    getDebugLogPaths: noArgs('get_debug_log_paths'),
    getAppMetrics: noArgs('get_app_metrics'),
    getOpenOnStartup: noArgs('get_open_on_startup'),
    setOpenOnStartup: function (enabled) {
      return invoke('set_open_on_startup', { enabled: !!enabled });
    },
    getMinimizeToTray: noArgs('get_minimize_to_tray'),
    setMinimizeToTray: function (enabled) {
      return invoke('set_minimize_to_tray', { enabled: !!enabled });
    },
    fixScreenshareFirewallRule: noArgs('fix_screenshare_firewall_rule'),
    onScreenshareFirewallRuleStatus: subscriber('screenshare-firewall-rule-status', passThrough),
    getOpenLinksInApp: noArgs('get_open_links_in_app'),
    setOpenLinksInApp: function (enabled) {
      return invoke('set_open_links_in_app', { enabled: !!enabled });
    },
    getScreenShareVideoEncoding: noArgs('get_screen_share_video_encoding'),
    setScreenShareVideoEncoding: function (config) {
      return invoke('set_screen_share_video_encoding', { config: config ?? null });
    },
    getGameActivityState: noArgs('get_game_activity_state'),
    setGameActivityEnabled: function (enabled) {
      return invoke('set_game_activity_enabled', { enabled: !!enabled });
    },
    invalidateGameActivityCatalog: noArgs('invalidate_game_activity_catalog'),
    quitApp: noArgs('quit_app'),
    installUpdate: noArgs('install_update'),
    openExternal: function (url) {
      return invoke('open_external_url', bare('url', url));
    },
    openPasskeyWindow: function (url) {
      return invoke('open_passkey_window', bare('url', url));
    },
    onUpdateStatus: subscriber('app-update-status', passThrough),
    obsOverlaySetEnabled: function (enabled, port) {
      return invoke('obs_overlay_set_enabled', { enabled: !!enabled, port: port ?? null });
    },
    obsOverlayUpdateState: function (state) {
      return invoke('obs_overlay_update_state', { overlayState: state ?? null });
    },
    embedLoginOpen: function (platform) {
      return invoke('embed_login_open', bare('platform', platform));
    },
    embedLoginStatus: function (platform) {
      return invoke('embed_login_status', bare('platform', platform));
    },
    embedLoginLogout: function (platform) {
      return invoke('embed_login_logout', bare('platform', platform));
    },
    theaterYouTubeCookieOpen: noArgs('theater_youtube_cookie_open'),
    theaterYouTubeCookieStatus: noArgs('theater_youtube_cookie_status'),
    theaterYouTubeCookieExport: noArgs('theater_youtube_cookie_export'),
    theaterYouTubeCookieClear: noArgs('theater_youtube_cookie_clear'),
    onGameActivityState: subscriber('game-activity-state', passThrough),
    setWindowFullscreen: function (fullscreen) {
      return invoke('set_window_fullscreen', { fullscreen: !!fullscreen });
    },
    getWindowFullscreen: noArgs('get_window_fullscreen'),
    onWindowFullscreenChanged: subscriber('window-fullscreen-changed', passThrough),
  };

  window.electron = electron;
})();
