// The page's loading: the program (analemma.wasm), its fonts and the title
// texts fetched at once, with a line that counts their bytes from the first
// paint on; a load that fails or is refused (the page opened from the file
// system, a file missing or damaged, a browser without WebAssembly) says
// which file failed and what to do, in the browser's language. Its texts
// come from the program's table by way of loadtexts.js, which the build
// writes (web/finish_site.py), as the program itself is not there yet.
// The build puts both inside the served index.html, with the style sheet
// and page.js: the page starts without waiting for files of its own.
// The one-file page (analemma.html) carries the other files inside it
// too (AnalemmaEmbedded) and takes them from there. It brings in
// analemma.js, and page.js hands the files to the program
// (AnalemmaLoad.files, AnalemmaLoad.instantiate).
"use strict";

var AnalemmaLoad = (function () {
  var allTexts = window.AnalemmaLoadTexts || {};
  var sizes = window.AnalemmaSiteSizes || {};
  var embedded = window.AnalemmaEmbedded || null;
  var load = { failed: null, finished: false, shownAt: 0 };

  // ---- the language: the program's own choice (texts/language.cpp) over
  // ?lang= and the browser's languages: the first it speaks; none, but some
  // other named: English; nothing named: the table's first, German.
  function chooseLanguage() {
    var codes = Object.keys(allTexts);
    var asked = new URLSearchParams(location.search).get("lang");
    var tags = (asked ? [asked] : []).concat(navigator.languages || [navigator.language || ""]);
    var otherNamed = false;
    for (var i = 0; i < tags.length; ++i) {
      var code = String(tags[i]).split(/[_\-.@]/)[0].toLowerCase();
      if (!code || code === "c" || code === "posix") continue;
      if (codes.indexOf(code) >= 0) return code;
      otherNamed = true;
    }
    return otherNamed && codes.indexOf("en") >= 0 ? "en" : codes[0];
  }
  var language = chooseLanguage();
  var texts = Object.assign({ language: language }, allTexts[language] || {});
  load.texts = texts;
  load.language = language;
  function fill(text) {
    var values = Array.prototype.slice.call(arguments, 1);
    return String(text || "").replace(/%(\d)/g, function (all, n) {
      return values[n - 1] === undefined ? all : values[n - 1];
    });
  }

  // ---- the loading line
  var line = document.getElementById("load-line");
  var bar = document.getElementById("load-done");
  var box = document.getElementById("load");
  var counted = {};
  var total = 0;
  Object.keys(sizes).forEach(function (name) { total += sizes[name]; });
  // With one decimal, in the language's decimal mark (the browser's own
  // number formatting would cost the start some 30 ms to set up).
  function megabytes(bytes) {
    return (bytes / 1e6).toFixed(1).replace(".", texts.decimalMark || ".");
  }
  function sum() {
    var done = 0;
    Object.keys(counted).forEach(function (name) { done += counted[name]; });
    load.done = done;
    load.total = Math.max(total, done);
  }
  function showProgress() {
    if (load.failed || load.finished || !line) return;
    line.textContent = fill(texts.loading, megabytes(load.done), megabytes(load.total));
    if (bar) bar.style.width = (load.total ? 100 * load.done / load.total : 0).toFixed(1) + "%";
    if (!load.shownAt) load.shownAt = performance.now();
  }
  // The line is drawn anew at most every 200 ms: each drawing costs the
  // page a frame, and on a fast network those frames delay the program's
  // start.
  var pending = 0, lastShown = 0;
  function count(name, bytes) {
    if (!(name in sizes)) return;
    counted[name] = bytes;
    sum();
    if (pending) return;
    var wait = lastShown + 200 - performance.now();
    if (wait <= 0) {
      lastShown = performance.now();
      showProgress();
    } else {
      pending = setTimeout(function () {
        pending = 0;
        lastShown = performance.now();
        showProgress();
      }, wait);
    }
  }
  sum();

  // ---- a failed load: the first failure is shown, in place of the line
  // (what follows from it adds nothing).
  function fail(kind, name, detail) {
    if (load.failed) return;
    load.failed = { kind: kind, file: name };
    document.documentElement.dataset.loadFailed = name;
    if (box) box.hidden = true;
    var shown = document.getElementById("load-failed");
    if (!shown) return;
    document.getElementById("load-failed-title").textContent = texts.failedCaption;
    document.getElementById("load-failed-what").textContent = fill(texts[kind], name, detail);
    document.getElementById("load-failed-advice").textContent =
      kind === "noWebAssembly" ? texts.adviceBrowser : texts.advice;
    shown.hidden = false;
  }
  load.fail = fail;
  function Failure(kind, name, detail) {
    this.kind = kind;
    this.file = name;
    this.detail = detail;
  }
  function failWith(error, name) {
    if (error instanceof Failure) fail(error.kind, error.file, error.detail);
    else fail("damaged", name, String(error && error.message || error));
    throw error;
  }
  function unreachable(name, detail) {
    return new Failure(location.protocol === "file:" ? "fromFiles" : "missing", name, detail);
  }
  // A script or the style sheet of the page that does not arrive (page.js,
  // analemma.js, page.css): named with the address it was asked at.
  window.addEventListener("error", function (event) {
    var target = event.target;
    // A script that stops with an error before the program runs: damaged
    // (cut off, or not the page's).
    if (target === window && !load.finished && event.filename) {
      var script = decodeURIComponent(new URL(event.filename, location.href).pathname.split("/").pop());
      if (/\.js$/.test(script)) fail("damaged", script, String(event.message));
      return;
    }
    var file = target && (target.tagName === "SCRIPT" ? target.src :
                          target.tagName === "LINK" && target.rel === "stylesheet" ? target.href : "");
    if (!file) return;
    var name = decodeURIComponent(new URL(file, location.href).pathname.split("/").pop());
    fail(location.protocol === "file:" ? "fromFiles" : "missing", name, file);
  }, true);

  // ---- the files, fetched (or taken from the one-file page), their bytes
  // counted as they come.
  function decodeBase64(text) {
    var binary = atob(text);
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }
  // A file's response from the server, its bytes counted as they come (on
  // a copy of the body: the browser reads the body itself, the program
  // compiled while it arrives). An optional file that is missing gives null
  // (the title files: the desktop's missing title file); any other missing
  // file is a failure.
  function fetchFile(name, optional) {
    return fetch(name).then(function (response) {
      if (!response.ok) {
        if (optional && response.status === 404) return null;
        throw new Failure("missing", name, "HTTP " + response.status + (response.statusText ? " " + response.statusText : ""));
      }
      if (response.body && response.body.getReader) countBody(name, response.clone().body.getReader(), 0);
      return response;
    }, function (error) {
      throw unreachable(name, String(error && error.message || error));
    });
  }
  function countBody(name, reader, size) {
    reader.read().then(function (part) {
      if (part.done) return;
      count(name, size + part.value.length);
      countBody(name, reader, size + part.value.length);
    }, function () {});
  }
  // The whole of a file: from the one-file page, or from the server.
  function fetchBytes(name, optional) {
    if (embedded) {
      if (!(name in embedded)) {
        if (optional) return Promise.resolve(null);
        return Promise.reject(new Failure("missing", name, "analemma.html"));
      }
      var bytes = decodeBase64(embedded[name]);
      count(name, bytes.length);
      return Promise.resolve(bytes);
    }
    return fetchFile(name, optional).then(function (response) {
      if (!response) return null;
      return response.arrayBuffer().then(function (buffer) {
        count(name, buffer.byteLength);
        return new Uint8Array(buffer);
      }, function (error) {
        throw unreachable(name, String(error && error.message || error));
      });
    });
  }
  // The program compiled: while it arrives, where the browser can and the
  // server names its type; else once it is all there.
  function compileProgram(name) {
    var damaged = function (error) {
      throw error instanceof Failure ? error : new Failure("damaged", name, String(error && error.message || error));
    };
    if (embedded || typeof WebAssembly.compileStreaming !== "function") {
      return fetchBytes(name).then(function (bytes) { return WebAssembly.compile(bytes); }).catch(damaged);
    }
    return fetchFile(name).then(function (response) {
      if (!/^application\/wasm\b/.test(response.headers.get("Content-Type") || "")) {
        return response.arrayBuffer().then(function (buffer) {
          count(name, buffer.byteLength);
          return WebAssembly.compile(buffer);
        });
      }
      return WebAssembly.compileStreaming(response).then(function (module) {
        count(name, sizes[name] || 0);
        return module;
      });
    }).catch(damaged);
  }

  // The program's loader script, asked for by this script, first, rather
  // than by the page beside it: a slow network would share the loading
  // line's first bytes with its, and the line would come later. (The page's
  // own script, page.js, is inside the page, as this one is.)
  var programScript = "analemma.js";
  if (!embedded && /^https?:$/.test(location.protocol)) {
    var link = document.createElement("link");
    link.rel = "preload";
    link.as = "script";
    link.href = programScript;
    document.head.appendChild(link);
  }

  var programFile = "analemma.wasm";
  var faces = [
    ["AnalemmaMono", "LiberationMono-Regular.ttf", "400"],
    ["AnalemmaMono", "LiberationMono-Bold.ttf", "700"],
    ["AnalemmaSans", "LiberationSans-Regular.ttf", "400"],
    ["AnalemmaSans", "LiberationSans-Bold.ttf", "700"],
    ["AnalemmaSerif", "LiberationSerif-Regular.ttf", "400"],
    ["AnalemmaSerif", "LiberationSerif-Bold.ttf", "700"],
  ];
  // The title files of every language; the program shows its language's. A
  // missing title file is the desktop's missing title file.
  var titleFiles = ["analemma.txt", "analemma.en.txt"];

  var program;
  if (typeof WebAssembly !== "object" || typeof WebAssembly.compile !== "function") {
    fail("noWebAssembly", programFile, "");
    program = new Promise(function () {});
  } else {
    program = compileProgram(programFile).catch(function (error) { failWith(error, programFile); });
  }
  var fonts = faces.map(function (f) {
    return fetchBytes(f[1]).then(function (bytes) {
      var face = new FontFace(f[0], bytes, { weight: f[2] });
      return face.load().then(function () {
        document.fonts.add(face);
        return [f[0], f[2], bytes];
      }, function (error) {
        throw new Failure("damaged", f[1], String(error && error.message || error));
      });
    }).catch(function (error) { failWith(error, f[1]); });
  });
  var titles = titleFiles.map(function (name) {
    return fetchBytes(name, true).then(function (bytes) { return [name, bytes]; })
      .catch(function (error) { failWith(error, name); });
  });

  // The line from the first paint on (the files are asked for first: the
  // line's drawing does not hold them up).
  showProgress();
  lastShown = performance.now();

  // Once all are there: the fonts (added to the page) as [family, weight,
  // bytes], their bytes for their measures, and the title files as [name,
  // bytes or null] pairs.
  load.files = Promise.all(fonts.concat(titles)).then(function (all) {
    return { fonts: all.slice(0, fonts.length), titles: all.slice(fonts.length) };
  });
  load.files.catch(function () {});

  // The program's loader script: run once the page is parsed, after the
  // page's script at its end. The one-file page holds it already.
  function addProgramScript() {
    var script = document.createElement("script");
    script.src = programScript;
    script.async = false;
    document.body.appendChild(script);
  }
  if (!embedded) {
    if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", addProgramScript);
    else addProgramScript();
  }

  // Emscripten's instantiateWasm: the program compiled above, with the
  // imports of analemma.js.
  load.instantiate = function (imports, done) {
    program.then(function (module) {
      return WebAssembly.instantiate(module, imports).then(function (instance) {
        done(instance, module);
      }, function (error) {
        fail("damaged", programFile, String(error && error.message || error));
      });
    }, function () {});  // a failure the loader has shown
    return {};
  };

  // Everything is in and the program runs: the line goes; the served site
  // keeps its files for use without a network from now on.
  load.finish = function () {
    load.finished = true;
    if (box) box.hidden = true;
    if (!embedded && "serviceWorker" in navigator && /^https?:$/.test(location.protocol)) {
      navigator.serviceWorker.register("sw.js").catch(function (error) {
        console.warn("no service worker: " + error);
      });
    }
  };

  return load;
})();
