// Run before the program starts in the page: the command line it gets, the canvas it draws on, and
// the saves folder kept in IndexedDB.
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  'use strict';
  var params = new URLSearchParams(location.search);
  // Outside input names a file of the site's scripts/ folder only: a plain name, never a path or an
  // address, so it cannot change what is fetched.
  var scriptName = params.get('script');
  var scriptOk = scriptName === null || (/^[A-Za-z0-9_][A-Za-z0-9_.-]*\.script$/.test(scriptName) && scriptName.indexOf('..') < 0);

  Module.canvas = document.getElementById('canvas');
  Module.arguments = ['--app-data', '/data', '--user-data', '/saves'];
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) { console.error(text); };

  // One tab writes the saves; another one open on them reads them, says so calmly and keeps its
  // changes to itself.
  function holdSaves(then) {
    if (!navigator.locks) return then(true);
    navigator.locks.request('grove-saves', { ifAvailable: true }, function (lock) {
      then(lock !== null);
      // Held for as long as the page lives.
      return lock ? new Promise(function () {}) : undefined;
    });
  }

  function showSecondTabNotice() {
    var notice = document.getElementById('second-tab');
    if (notice) notice.hidden = false;
  }

  // Saves reach IndexedDB as they are flushed; a page going away copies them once more.
  function keepSaves() {
    if (typeof groveSaves !== 'undefined') groveSaves.sync();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') keepSaves();
  });
  window.addEventListener('pagehide', keepSaves);
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});

  Module.preRun = (Module.preRun || []).concat(function () {
    if (!scriptOk) {
      document.title = 'grove: failed: the script name is not a plain file name of scripts/';
      throw new Error('refused script name');
    }
    FS.mkdir('/saves');
    FS.mount(IDBFS, {}, '/saves');
    addRunDependency('saves');
    holdSaves(function (mine) {
      if (!mine) {
        groveSaves.writable = false;
        showSecondTabNotice();
      }
      FS.syncfs(true, function (err) {
        if (err) console.error('cannot read the saves kept by the browser: ' + err);
        removeRunDependency('saves');
      });
    });
    if (scriptName !== null) {
      addRunDependency('script');
      fetch('scripts/' + scriptName).then(function (response) {
        if (!response.ok) throw new Error('scripts/' + scriptName + ': ' + response.status);
        return response.text();
      }).then(function (text) {
        FS.mkdir('/scripts');
        FS.writeFile('/scripts/' + scriptName, text);
        // Scripts run on the virtual clock; `clock=real` runs one as a player's minute takes, for
        // measurements.
        if (params.get('clock') !== 'real') Module.arguments.push('--virtual-time');
        Module.arguments.push('--script', '/scripts/' + scriptName);
        removeRunDependency('script');
      }).catch(function (err) {
        document.title = 'grove: failed: ' + err.message;
      });
    }
  });
})();
