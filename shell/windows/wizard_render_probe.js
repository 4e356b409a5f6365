// Top-level document only: frames never see it.
(function () {
  'use strict';
  if (window !== window.top) return;
  window.__WRENHOLD_STANDALONE__ = 'screenshare-wizard';

  var errors = [];
  function text(value) {
    return value === undefined || value === null ? '' : String(value);
  }
  window.addEventListener('error', function (event) {
    errors.push('error: ' + text(event.message) + ' @ ' + text(event.filename) + ':' + text(event.lineno) + ':' +
      text(event.colno));
  });
  window.addEventListener('unhandledrejection', function (event) {
    var reason = event.reason;
    var described = reason && reason.stack ? reason.stack : reason && reason.message ? reason.message : String(reason);
    errors.push('unhandledrejection: ' + described);
  });

  function standaloneParam() {
    try {
      return new URL(location.href).searchParams.get('standalone');
    } catch (error) {
      return null;
    }
  }

  function report() {
    var root = document.getElementById('root');
    if (root && root.childElementCount > 0) return;
    var lines = [
      'Wrenhold Screen Share Wizard failed to render.',
      '',
      'href: ' + location.href,
      'standalone: ' + standaloneParam(),
      'readyState: ' + document.readyState,
      'window.electron present: ' + (typeof window.electron !== 'undefined'),
      'window.__WRENHOLD_SHELL__ present: ' + (typeof window.__WRENHOLD_SHELL__ !== 'undefined'),
      '#root childCount: ' + (root ? root.childElementCount : '(no #root element)'),
      'userAgent: ' + navigator.userAgent,
      '',
      'captured errors (' + errors.length + '):',
    ];
    if (errors.length === 0) lines.push('(none captured \u2014 the bundle likely never executed)');
    else lines = lines.concat(errors);
    var block = document.createElement('pre');
    block.id = 'wrenhold-wizard-render-failure';
    // Through the CSSOM: the page's content security policy refuses a style attribute.
    var look = {
      position: 'fixed', top: '0', right: '0', bottom: '0', left: '0', overflow: 'auto', zIndex: '2147483647',
      whiteSpace: 'pre-wrap', font: '12px/1.6 monospace', color: '#f2f3f5', background: '#1e1f22',
      padding: '20px', margin: '0',
    };
    Object.keys(look).forEach(function (name) { block.style[name] = look[name]; });
    block.textContent = lines.join('\n');
    (document.body || document.documentElement).appendChild(block);
  }

  document.addEventListener('DOMContentLoaded', function () {
    setTimeout(report, 4000);
  });
})();
