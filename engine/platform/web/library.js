// The browser's side of the platform, linked into grove.js: saves reach IndexedDB when the program
// flushes them.
mergeInto(LibraryManager.library, {
  // The saves folder is a copy in memory of what IndexedDB keeps; a flush of any file copies the
  // whole folder there in one transaction, so what is kept is always a state the program flushed.
  // A flush while one is on its way is copied once that one is done. A second tab on the same saves
  // never copies (it only reads them: see page.js).
  // SDL's audio reaches autoResumeAudioContext and dynCall from its inline JavaScript.
  // SDL's audio reaches autoResumeAudioContext and dynCall from its inline JavaScript.
  $groveSaves__deps: ['$autoResumeAudioContext', '$dynCall', '$IDBFS'],
  $groveSaves: {
    writable: true,
    busy: false,
    again: false,
    lastSnapshot: 0,
    // The folder as it is now, read at once: IDBFS's own sync reads the files only after IndexedDB
    // answers, when the program may have renamed them since.
    snapshot: function (mount) {
      var entries = {};
      IDBFS.getLocalSet(mount, function (err, set) {
        if (err) throw err;
        Object.keys(set.entries).forEach(function (path) {
          IDBFS.loadLocalEntry(path, function (err, entry) {
            if (err) throw err;
            entries[path] = entry;
          });
        });
      });
      return entries;
    },
    // Stores what changed since the last copy (a file written within the millisecond of the last
    // snapshot is stored again: times are only that fine) and removes what is gone, in one transaction.
    store: function (mount, entries, since, done) {
      IDBFS.getRemoteSet(mount, function (err, remote) {
        if (err) return done(err);
        var tx = remote.db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        var store = tx.objectStore(IDBFS.DB_STORE_NAME);
        var failed = null;
        var fail = function (err) { if (err && !failed) failed = err; };
        Object.keys(entries).sort().forEach(function (path) {
          var mine = entries[path].timestamp.getTime();
          var theirs = remote.entries[path];
          if (!theirs || theirs.timestamp.getTime() !== mine || mine >= since)
            IDBFS.storeRemoteEntry(store, path, entries[path], fail);
        });
        Object.keys(remote.entries).forEach(function (path) {
          if (!entries[path]) IDBFS.removeRemoteEntry(store, path, fail);
        });
        tx.oncomplete = function () { done(failed); };
        tx.onerror = function (e) { e.preventDefault(); done(failed || tx.error); };
      });
    },
    sync: function () {
      if (!groveSaves.writable || typeof FS === 'undefined') return;
      var found = FS.analyzePath('/saves');
      if (!found.exists || !found.object.mount || found.object.mount.type !== IDBFS) return;
      if (groveSaves.busy) {
        groveSaves.again = true;
        return;
      }
      groveSaves.busy = true;
      var since = groveSaves.lastSnapshot - 1;
      groveSaves.lastSnapshot = Date.now();
      var entries;
      try {
        entries = groveSaves.snapshot(found.object.mount);
      } catch (err) {
        groveSaves.busy = false;
        console.error('the saves could not be read to keep them: ' + err);
        return;
      }
      groveSaves.store(found.object.mount, entries, since, function (err) {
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

  // A focus session keeps the screen on. The browser drops the lock whenever the page is hidden; it
  // is asked for again when the page shows while it is still wanted.
  $groveWakeLock: {
    wanted: false,
    sentinel: null,
    take: function () {
      if (!groveWakeLock.wanted || groveWakeLock.sentinel || !navigator.wakeLock) return;
      if (document.visibilityState !== 'visible') return;
      navigator.wakeLock.request('screen').then(function (sentinel) {
        groveWakeLock.sentinel = sentinel;
        sentinel.addEventListener('release', function () { groveWakeLock.sentinel = null; });
        if (!groveWakeLock.wanted) sentinel.release();
      }).catch(function (err) { console.log('the screen may sleep: ' + err.message); });
    },
  },
  grove_hold_wake_lock__deps: ['$groveWakeLock'],
  grove_hold_wake_lock__postset: "document.addEventListener('visibilitychange', function () { groveWakeLock.take(); });",
  grove_hold_wake_lock: function (hold) {
    groveWakeLock.wanted = !!hold;
    if (hold) groveWakeLock.take();
    else if (groveWakeLock.sentinel) groveWakeLock.sentinel.release();
  },

  grove_download: function (path) {
    var name = UTF8ToString(path);
    try {
      var blob = new Blob([FS.readFile(name)], { type: name.endsWith('.csv') ? 'text/csv' : 'application/octet-stream' });
      var link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = name.split('/').pop();
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
    } catch (err) {
      console.error('cannot hand over ' + name + ': ' + err);
    }
  },
});
