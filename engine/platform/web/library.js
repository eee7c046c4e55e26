// The browser's side of the platform, linked into grove.js: saves reach IndexedDB when the program
// flushes them.
mergeInto(LibraryManager.library, {
  // The saves folder is a copy in memory of what IndexedDB keeps; a flush of any file copies the
  // whole folder there in one transaction, so what is kept is always a state the program flushed.
  // A flush while one is on its way is copied once that one is done. A second tab on the same saves
  // never copies (it only reads them: see page.js).
  // SDL's audio reaches autoResumeAudioContext and dynCall from its inline JavaScript.
  $groveSaves__deps: ['$autoResumeAudioContext', '$dynCall'],
  $groveSaves: {
    writable: true,
    busy: false,
    again: false,
    sync: function () {
      if (!groveSaves.writable || typeof FS === 'undefined' || !FS.analyzePath('/saves').exists) return;
      if (groveSaves.busy) {
        groveSaves.again = true;
        return;
      }
      groveSaves.busy = true;
      FS.syncfs(false, function (err) {
        groveSaves.busy = false;
        if (err) console.error('the saves could not be kept by the browser: ' + err);
        if (groveSaves.again) {
          groveSaves.again = false;
          groveSaves.sync();
        }
      });
    },
  },

  fd_sync__deps: ['$groveSaves'],
  fd_sync: function (fd) {
    SYSCALLS.getStreamFromFD(fd);
    groveSaves.sync();
    return 0;
  },
});
