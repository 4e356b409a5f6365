(function () {
  try {
    window.dispatchEvent(new CustomEvent('wrenhold:wizard-debug-probe'));
  } catch (error) {
    // An old page without CustomEvent still gets the log line below.
  }
  var root = document.getElementById('root');
  var standalone = null;
  try {
    standalone = new URL(location.href).searchParams.get('standalone');
  } catch (error) {
    standalone = null;
  }
  console.info('[screenshare-wizard]', {
    href: location.href,
    title: document.title,
    standalone: standalone,
    rootText: root ? (root.textContent || '').slice(0, 200) : null,
    rootHtml: root ? root.innerHTML.slice(0, 200) : null,
  });
})();
