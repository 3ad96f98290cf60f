// Runs in the game's module before main: the data folder on IndexedDB, and the engine flags that the page's
// address may give.

// The data folder (SDL's preference path, /libsdl/Vela/Stuntyard) is kept in IndexedDB. It is read in
// whole before the game starts; afterwards each whole-file write asks for a copy back (Module.syPersist,
// called by the engine), which IndexedDB applies in one transaction.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('stuntyard-data-folder');
  FS.syncfs(true, function (err) {
    if (err) console.warn('Stuntyard: the saved data could not be read from IndexedDB: ' + err);
    removeRunDependency('stuntyard-data-folder');
  });
});

(function () {
  var again = false;
  Module.syPersisted = 0;           // copies finished (the browser test waits on them)
  Module.syPersistRunning = false;
  Module.syPersist = function () {
    if (Module.syPersistRunning) { again = true; return; }
    Module.syPersistRunning = true;
    FS.syncfs(false, function (err) {
      Module.syPersistRunning = false;
      if (err) console.warn('Stuntyard: the data folder could not be written to IndexedDB: ' + err);
      else Module.syPersisted++;
      if (again) { again = false; Module.syPersist(); }
    });
  };
  // When the page is hidden or left, the preferences are written (as a phone app going to the background
  // does), and they, the analytics appends and anything else written since the last copy go along.
  function leaving() {
    if (!runtimeInitialized) return;
    if (Module.syLoop) Module._sy_page_hidden(Module.syLoop);
    Module.syPersist();
  }
  if (typeof document !== 'undefined') {
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') leaving();
    });
    window.addEventListener('pagehide', leaving);
  }
})();

// Engine flags from the address, e.g. index.html?seed=7&start-scene=MainMenu. Only flags that change
// how the game plays are taken; paths and files are not (the page has no files of the player's to name).
(function () {
  if (typeof location === 'undefined' || Module.arguments) return;
  var allowed = { 'seed': true, 'start-scene': true, 'offline': false, 'fixed-step': false, 'device-memory': true,
                  'clock-offset': true };
  var args = [];
  new URLSearchParams(location.search).forEach(function (value, key) {
    if (!(key in allowed)) return;
    args.push('--' + key);
    if (allowed[key]) args.push(value);
  });
  Module.arguments = args;
})();
