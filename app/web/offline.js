// Once the game runs (its files are loaded, and so in the browser's cache), the
// service worker beside a distributed page (one that names its build) keeps the
// page's files for visits without a connection.
Module.postRun = Module.postRun || [];
Module.postRun.push(function () {
  if (!("serviceWorker" in navigator) || !document.querySelector('meta[name="treeline-build"]')) return;
  navigator.serviceWorker.register("sw.js").then(function () {
    window.treelineOfflineCopy = "registered";
  }, function (error) {
    window.treelineOfflineCopy = "failed";
    console.warn("offline copy: " + error.message);
  });
});
