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

  Object.defineProperty(window, '__WRENHOLD_SHELL__', {
    value: Object.freeze({ invoke: invoke, listen: listen }),
    writable: false,
    configurable: false,
  });
})();
