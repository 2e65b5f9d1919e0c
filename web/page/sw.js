// The service worker of the served site: it keeps every file of the site
// (SiteFiles, written above by the build with the site's version), so that
// the page opens and runs with the network gone. The network comes first:
// a page that can reach its server gets the files the server has now, and
// a new version of the site installs a new worker, which keeps the new
// files in place of the old ones. Without a network the kept files answer.
"use strict";

var Kept = "analemma-" + SiteVersion;

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(Kept).then(function (cache) {
    // Asked of the server again (not taken from the browser's cache): the
    // files of this version, not of the last.
    return cache.addAll(SiteFiles.map(function (name) { return new Request(name, { cache: "no-cache" }); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf("analemma-") === 0 && name !== Kept;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).catch(function (error) {
    return caches.open(Kept).then(function (cache) {
      // The start options (?lang=en) ask for the same page.
      return cache.match(request, { ignoreSearch: true }).then(function (kept) {
        if (kept) return kept;
        if (request.mode === "navigate") return cache.match("index.html");
        throw error;
      });
    });
  }));
});
