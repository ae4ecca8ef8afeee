// Before the game starts: the player's saves are read from the browser's database
// into /data/, and the game waits for them.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("saves");
  FS.syncfs(true, function (err) {
    if (err) console.warn("saves: cannot read the browser's database: " + err);
    removeRunDependency("saves");
  });
});
Module.print = function (text) { console.log(text); };
Module.printErr = function (text) { console.warn(text); };
// Sounds are decoded by the game's own audio code (decodeAudioData on first use), so
// the loader's audio elements for every sound file would be work thrown away.
Module.noAudioDecoding = true;
