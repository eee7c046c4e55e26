// Run before the program starts in the page: the command line it gets, the canvas it draws on, and
// the saves folder kept in IndexedDB.
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  'use strict';
  var params = new URLSearchParams(location.search);
  // Outside input names a file of the site's scripts/ folder only: a plain name, never a path or an
  // address, so it cannot change what is fetched.
  var scriptName = params.get('script');
  var scriptOk = scriptName === null || /^[A-Za-z0-9_][A-Za-z0-9_.-]*\.script$/.test(scriptName);

  Module.canvas = document.getElementById('canvas');
  Module.arguments = ['--app-data', '/data', '--user-data', '/saves'];
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) { console.error(text); };

  Module.preRun = (Module.preRun || []).concat(function () {
    if (!scriptOk) {
      document.title = 'grove: failed: the script name is not a plain file name of scripts/';
      throw new Error('refused script name');
    }
    FS.mkdir('/saves');
    FS.mount(IDBFS, {}, '/saves');
    addRunDependency('saves');
    FS.syncfs(true, function (err) {
      if (err) console.error('cannot read the saves kept by the browser: ' + err);
      removeRunDependency('saves');
    });
    if (scriptName !== null) {
      addRunDependency('script');
      fetch('scripts/' + scriptName).then(function (response) {
        if (!response.ok) throw new Error('scripts/' + scriptName + ': ' + response.status);
        return response.text();
      }).then(function (text) {
        FS.mkdir('/scripts');
        FS.writeFile('/scripts/' + scriptName, text);
        Module.arguments.push('--virtual-time', '--script', '/scripts/' + scriptName);
        removeRunDependency('script');
      }).catch(function (err) {
        document.title = 'grove: failed: ' + err.message;
      });
    }
  });
})();
