// The page's test harness: the built site served on a free port of this
// machine, Debian's chromium or Firefox ESR started headless through
// puppeteer-core (which never downloads a browser), a page opened at a given
// size, and the downloads it makes caught in a folder of their own. The
// browser is chromium unless ANALEMMA_BROWSER=firefox (or launchBrowser's
// argument) names Firefox, driven over WebDriver BiDi.
"use strict";

const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const puppeteer = require("puppeteer-core");

// A fresh temporary folder, removed when the test ends.
const temporaryFolders = [];
function tempDir(prefix) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  temporaryFolders.push(dir);
  return dir;
}
process.on("exit", () => {
  for (const dir of temporaryFolders) fs.rmSync(dir, { recursive: true, force: true });
});

const MimeTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".txt": "text/plain; charset=windows-1252",
  ".ttf": "font/ttf",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".webmanifest": "application/manifest+json",
};

// A static server of the site folder on 127.0.0.1 at the port given, or one
// the system chooses. Resolves to { server, url }.
function serveSite(siteDir, port = 0, host = "127.0.0.1") {
  const root = path.resolve(siteDir);
  const server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    if (name.endsWith("/")) name += "index.html";
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {
        "Content-Type": MimeTypes[path.extname(file)] || "application/octet-stream",
        "Cache-Control": "no-store",
      });
      response.end(data);
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => {
      resolve({ server, url: `http://${host}:${server.address().port}/` });
    });
  });
}

// The first of the names found on PATH.
function programPath(names, what) {
  for (const name of names) {
    try {
      const found = execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
      if (found) return found;
    } catch (error) {
      // not this name
    }
  }
  throw new Error(`${what} is not on PATH`);
}

// The browser the tests run in: "chromium" or "firefox".
function browserName(name = process.env.ANALEMMA_BROWSER || "chromium") {
  if (name !== "chromium" && name !== "firefox") {
    throw new Error(`unknown browser ${name}: chromium or firefox`);
  }
  return name;
}
const isFirefox = (browser) => browser.analemmaBrowser === "firefox";

// The screen headless Firefox reports (it has no way to change it later):
// as large as the screen the chromium tests set.
const FirefoxScreen = { width: 1920, height: 1080 };

// Starts Debian's Firefox ESR headless over WebDriver BiDi, with a fresh
// profile (puppeteer fills it with its preferences for automation: no
// updates, no telemetry, no first-run pages). Downloads go without asking
// into one folder of the browser's own, browser.downloadDir. As root
// Firefox needs no flag of its own; it must not find an X display to draw
// on, nor a profile of the user's.
async function launchFirefox() {
  const profile = tempDir("analemma-firefox-");
  const downloadDir = tempDir("analemma-downloads-");
  const browser = await puppeteer.launch({
    browser: "firefox",
    protocol: "webDriverBiDi",
    executablePath: programPath(["firefox-esr", "firefox"], "firefox-esr (apt-get install firefox-esr)"),
    headless: true,
    userDataDir: profile,
    defaultViewport: null,
    env: {
      ...process.env,
      MOZ_HEADLESS: "1",
      MOZ_HEADLESS_WIDTH: String(FirefoxScreen.width),
      MOZ_HEADLESS_HEIGHT: String(FirefoxScreen.height),
      // No crash reporter dialog and no e-mail of a crash report.
      MOZ_CRASHREPORTER_DISABLE: "1",
      HOME: tempDir("analemma-firefox-home-"),
    },
    extraPrefsFirefox: {
      "browser.download.folderList": 2,
      "browser.download.dir": downloadDir,
      "browser.download.useDownloadDir": true,
      "browser.download.always_ask_before_handling_new_types": false,
      "browser.download.manager.showWhenStarting": false,
      "browser.download.alwaysOpenPanel": false,
      "browser.download.start_downloads_in_tmp_dir": false,
      "browser.helperApps.neverAsk.saveToDisk": "text/csv,image/bmp,application/octet-stream",
      // The tests' browser is German, as chromium's (navigator.languages is
      // set per page as well).
      "intl.accept_languages": "de-DE,de",
    },
  });
  browser.analemmaBrowser = "firefox";
  browser.downloadDir = downloadDir;
  return browser;
}

// Starts the browser headless: chromium unless ANALEMMA_BROWSER or the
// argument names firefox.
async function launchBrowser(name) {
  if (browserName(name) === "firefox") return launchFirefox();
  return launchChromium();
}

// Starts chromium headless with a fresh profile. The sandbox is left on
// unless we run as root, where chromium refuses to start with it.
async function launchChromium() {
  const profile = tempDir("analemma-chromium-");
  const args = [
    "--headless",
    "--disable-gpu",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    `--user-data-dir=${profile}`,
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: programPath(["chromium", "chromium-browser"], "chromium (apt-get install chromium)"),
    // "shell" makes puppeteer pass the plain --headless as well, not its
    // --headless=new.
    headless: "shell",
    args,
    defaultViewport: null,
  });
  browser.analemmaBrowser = "chromium";
  return browser;
}

async function closeBrowser(browser) {
  await browser.close();
}

// A new page of the given CSS size (and device pixel ratio), its downloads
// going into a fresh folder: page.downloadDir. The page's console errors and
// uncaught exceptions are collected in page.problems.
async function openPage(browser, url, { width = 1024, height = 768, scale = 1, touch = false,
                                       browserLanguages = ["de-DE"] } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: scale, hasTouch: touch });
  page.problems = [];
  page.on("pageerror", (error) => page.problems.push(String(error)));
  page.on("console", (message) => {
    if (message.type() === "error") page.problems.push(message.text());
  });
  if (isFirefox(browser)) {
    // Firefox has no DevTools protocol: the viewport is set over BiDi, the
    // downloads go into the browser's folder.
    page.cdp = null;
    page.downloadDir = browser.downloadDir;
    await resizePage(page, width, height, scale);
  } else {
    page.downloadDir = tempDir("analemma-downloads-");
    const session = await page.createCDPSession();
    page.cdp = session;
    await resizePage(page, width, height, scale);
    await session.send("Browser.setDownloadBehavior", {
      behavior: "allow",
      downloadPath: page.downloadDir,
      eventsEnabled: true,
    });
  }
  // The page speaks the browser's language: the tests' browser is German,
  // the program's own language, unless a test names other languages.
  await page.evaluateOnNewDocument((languages) => {
    Object.defineProperty(navigator, "languages", { get: () => languages });
  }, browserLanguages);
  page.openedAt = Date.now();
  await page.goto(url, { waitUntil: "load" });
  return page;
}

// The page's window at a new size, on a screen of 1920 x 1080 (headless
// chromium's own screen is smaller than most windows here). Firefox's
// screen is the one it was started with (FirefoxScreen).
async function resizePage(page, width, height, scale = 1) {
  if (!page.cdp) {
    // The touch screen a page was opened with stays one.
    await page.setViewport({ ...page.viewport(), width, height, deviceScaleFactor: scale });
    return;
  }
  await page.cdp.send("Emulation.setDeviceMetricsOverride", {
    width, height, deviceScaleFactor: scale, mobile: false,
    screenWidth: Math.max(1920, width), screenHeight: Math.max(1080, height),
  });
}

// Waits until a file of that name is complete in the page's download folder
// and returns its bytes.
async function waitForDownload(page, name, timeoutMs = 15000) {
  const file = path.join(page.downloadDir, name);
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    // Chromium writes NAME.crdownload, Firefox NAME.part until it is done.
    if (fs.existsSync(file) && !fs.existsSync(file + ".crdownload") && !fs.existsSync(file + ".part")) {
      const size = fs.statSync(file).size;
      await new Promise((r) => setTimeout(r, 100));
      if (fs.statSync(file).size === size && size > 0) return fs.readFileSync(file);
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  const present = fs.readdirSync(page.downloadDir).join(", ") || "nothing";
  throw new Error(`no download ${name} within ${timeoutMs} ms (the folder holds: ${present})`);
}

module.exports = { tempDir, serveSite, browserName, isFirefox, launchBrowser, closeBrowser, openPage, resizePage,
                   waitForDownload };
