// The page's side of the game's browser platform, run before the game starts (linked with
// --pre-js). The game asks it, once a frame, how often the player went back and whether the page
// has had a gesture yet; it opens addresses through it. localStorage is reached by the game directly.
Module.quilloryPage = (function () {
  var page = { backPresses: 0, gestured: false };

  // The back gesture (or button) is the game's back key and never leaves the page: one entry of
  // ours sits on top of the page's own, and going back from it counts a press and puts it back. A
  // reload finds it still on top and adds nothing, so history never grows.
  function onTop() { return history.state !== null && typeof history.state === 'object' && history.state.quillory === 'top'; }
  if (!onTop()) history.pushState({ quillory: 'top' }, '');
  window.addEventListener('popstate', function () {
    if (onTop()) return;
    page.backPresses++;
    history.pushState({ quillory: 'top' }, '');
  });

  // Browsers let sound start only after the player's first gesture: these events are the ones that
  // count as one. Escape does not.
  function mark(e) {
    if (e.type === 'keydown' && e.key === 'Escape') return;
    page.gestured = true;
  }
  ['mousedown', 'pointerup', 'touchend', 'keydown', 'click'].forEach(function (type) {
    window.addEventListener(type, mark, { capture: true, passive: true });
  });

  page.takeBackPresses = function () { var n = page.backPresses; page.backPresses = 0; return n; };
  // noopener: the new tab cannot reach back into the game's page (and window.open then returns null,
  // so whether a blocker stopped it cannot be known).
  page.openInNewTab = function (url) { window.open(url, '_blank', 'noopener,noreferrer'); };
  return page;
})();
