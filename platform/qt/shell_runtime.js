// The window shell's page API: window.__WRENHOLD_SHELL__ with invoke(command,
// args) and listen(event, handler). It rides on the Qt web channel, which
// connects asynchronously, so calls and subscriptions made before it is ready
// are queued and go out once it is.
(function () {
  'use strict';
  if (window !== window.top || window.__WRENHOLD_SHELL__) return;

  var nextId = 1;
  var pending = new Map();
  var listeners = new Map();
  var resolveBackend;
  var backendReady = new Promise(function (resolve) { resolveBackend = resolve; });

  function connect() {
    if (typeof qt === 'undefined' || !qt.webChannelTransport) return false;
    new QWebChannel(qt.webChannelTransport, function (channel) {
      var backend = channel.objects.wrenholdShell;
      backend.replied.connect(function (id, ok, json) {
        var call = pending.get(id);
        if (!call) return;
        pending.delete(id);
        if (ok) call.resolve(JSON.parse(json));
        else call.reject(json);
      });
      backend.eventEmitted.connect(function (name, json) {
        var handlers = listeners.get(name);
        if (!handlers) return;
        var payload = JSON.parse(json);
        Array.from(handlers).forEach(function (handler) {
          try {
            handler({ event: name, payload: payload });
          } catch (error) {
            console.error('[wrenhold-shell] listener for ' + name + ' failed', error);
          }
        });
      });
      resolveBackend(backend);
    });
    return true;
  }

  if (!connect()) {
    // The transport object appears a moment after document creation.
    var timer = setInterval(function () { if (connect()) clearInterval(timer); }, 5);
    document.addEventListener('DOMContentLoaded', function () { if (connect()) clearInterval(timer); });
  }

  function invoke(command, args) {
    return new Promise(function (resolve, reject) {
      var id = String(nextId++);
      pending.set(id, { resolve: resolve, reject: reject });
      backendReady.then(function (backend) {
        backend.invoke(id, String(command), JSON.stringify(args === undefined ? {} : args));
      });
    });
  }

  function listen(event, handler) {
    return backendReady.then(function () {
      var handlers = listeners.get(event);
      if (!handlers) {
        handlers = new Set();
        listeners.set(event, handlers);
      }
      var entry = function (e) { handler(e); };
      handlers.add(entry);
      return function unlisten() { handlers.delete(entry); };
    });
  }

  // Links meant for a new window (target "_blank", or Ctrl or Shift held) open
  // in the system's handler rather than in a window of the shell. Registered
  // on the window, so the page's own handlers have had their say first.
  function nearestAnchor(event) {
    var path = typeof event.composedPath === 'function' ? event.composedPath() : [];
    for (var i = 0; i < path.length; i++) {
      var node = path[i];
      if (node && typeof node.nodeName === 'string' && node.nodeName.toUpperCase() === 'A') return node;
    }
    return null;
  }
  window.addEventListener('click', function (event) {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    var anchor = nearestAnchor(event);
    if (!anchor) return;
    var href = typeof anchor.href === 'string' ? anchor.href : anchor.getAttribute('href');
    if (!href) return;
    var target = typeof anchor.target === 'string' ? anchor.target : anchor.getAttribute('target');
    if (target !== '_blank' && !event.ctrlKey && !event.shiftKey) return;
    var url;
    try {
      url = new URL(href, document.baseURI);
    } catch (error) {
      return;
    }
    if (['http:', 'https:', 'mailto:', 'tel:'].indexOf(url.protocol) < 0) return;
    event.preventDefault();
    backendReady.then(function (backend) { backend.openLink(url.href); });
  });

  Object.defineProperty(window, '__WRENHOLD_SHELL__', {
    value: Object.freeze({ invoke: invoke, listen: listen }),
    writable: false,
    configurable: false,
  });
})();
