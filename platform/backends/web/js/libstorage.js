// The data folder on IndexedDB for WebStorage.cpp. Mounted and read back before main runs
// (a run dependency holds main until then), so that the game reads its stored files as on the
// desktop. A browser without IndexedDB, or one that refuses it (some private modes), gives a
// folder in memory only.
var LibraryDressupStorage = {
  $DressupStorage__deps: ['$FS', '$IDBFS'],
  $DressupStorage__postset: 'addOnPreRun(function () { DressupStorage.mount(); });',
  $DressupStorage: {
    folder: '/data',
    loaded: false,
    error: 'the data folder was not mounted',
    syncing: false,
    hidden: null, // [self, function] of WebStorage
    // A read back that has not answered after this long lets the game start without it.
    patienceMs: 10000,
    otherTab: false,
    // How long a reload waits for the page before it to let go of the folder.
    lockPatienceMs: 2000,
    // One tab at a time copies the folder out: IndexedDB takes each copy whole, so a second
    // tab's copies would undo the first's. A tab that finds the folder taken plays on with
    // its changes in memory. Browsers without Web Locks are let through.
    takeFolder: function (done) {
      if (typeof navigator === 'undefined' || !navigator.locks || !navigator.locks.request || typeof AbortController === 'undefined') return done();
      var aborter = new AbortController();
      var timer = setTimeout(function () { aborter.abort(); }, DressupStorage.lockPatienceMs);
      navigator.locks.request('dressup-data-folder', { signal: aborter.signal }, function () {
        clearTimeout(timer);
        done();
        // Held until the page goes.
        return new Promise(function () {});
      }).catch(function (e) {
        clearTimeout(timer);
        if (e && e.name === 'AbortError') DressupStorage.otherTab = true;
        done();
      });
    },
    mount: function () {
      var folder = DressupStorage.folder;
      try { FS.mkdir(folder); } catch (e) {}
      if (typeof indexedDB === 'undefined' || indexedDB === null) {
        DressupStorage.error = 'this browser has no IndexedDB';
        return;
      }
      try {
        FS.mount(IDBFS, {}, folder);
      } catch (e) {
        DressupStorage.error = 'cannot mount IndexedDB: ' + e;
        return;
      }
      addRunDependency('dressup-data');
      // Two answers before main: the folder read back, and whether this tab is the only copy
      // of the game on it.
      var waiting = 2;
      var readError = null;
      var done = function () {
        if (--waiting > 0) return;
        DressupStorage.loaded = !readError && !DressupStorage.otherTab;
        DressupStorage.error = readError || (DressupStorage.otherTab ? 'another tab' : '');
        removeRunDependency('dressup-data');
      };
      var answered = false;
      var answer = function (error) {
        if (answered) return;
        answered = true;
        readError = error || null;
        done();
      };
      DressupStorage.takeFolder(done);
      var timer = setTimeout(function () { answer('IndexedDB did not answer in ' + DressupStorage.patienceMs / 1000 + ' s'); }, DressupStorage.patienceMs);
      try {
        FS.syncfs(true, function (err) {
          clearTimeout(timer);
          answer(err ? String(err && err.message ? err.message : err) : '');
        });
      } catch (e) {
        clearTimeout(timer);
        answer(String(e));
      }
      var onHidden = function () {
        var h = DressupStorage.hidden;
        if (!h) return;
        var self = h[0], hidden = h[1];
        {{{ makeDynCall('vi', 'hidden') }}}(self);
      };
      if (typeof document !== 'undefined') {
        document.addEventListener('visibilitychange', function () {
          if (document.visibilityState === 'hidden') onHidden();
        });
        window.addEventListener('pagehide', onHidden);
      }
    },
  },

  dressup_storage_folder__deps: ['$DressupStorage', 'malloc'],
  dressup_storage_folder: function () {
    var text = DressupStorage.folder;
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
  },

  dressup_storage_loaded__deps: ['$DressupStorage'],
  dressup_storage_loaded: function (error, errorSize) {
    if (DressupStorage.loaded) return 1;
    stringToUTF8(DressupStorage.error, error, errorSize);
    return DressupStorage.otherTab ? 2 : 0;
  },

  dressup_storage_sync__deps: ['$DressupStorage'],
  dressup_storage_sync: function (ticket, done) {
    var finish = function (err) {
      var message = err ? String(err && err.message ? err.message : err) : '';
      var size = lengthBytesUTF8(message) + 1;
      var text = stackAlloc(size);
      stringToUTF8(message, text, size);
      {{{ makeDynCall('viii', 'done') }}}(ticket, err ? 0 : 1, text);
    };
    try {
      FS.syncfs(false, function (err) {
        var sp = stackSave();
        finish(err);
        stackRestore(sp);
      });
    } catch (e) {
      var sp = stackSave();
      finish(e);
      stackRestore(sp);
    }
  },

  dressup_storage_on_hidden__deps: ['$DressupStorage'],
  dressup_storage_on_hidden: function (self, hidden) {
    DressupStorage.hidden = hidden ? [self, hidden] : null;
  },
};
mergeInto(LibraryManager.library, LibraryDressupStorage);
