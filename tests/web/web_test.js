// The page in a real headless chromium, worked as a user works it.
//   node web_test.js CASE SITE_DIR DESKTOP_PROGRAM RENDER_SCREEN [OUT_DIR]
// Each case opens the served site in a fresh browser and exits 0 when all its
// checks hold. The desktop's program (--table) and its headless renderer
// give what the page must show.
"use strict";

const assert = require("assert/strict");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const { tempDir, serveSite, browserName, launchBrowser, closeBrowser, openPage, resizePage,
        waitForDownload } = require("./harness");

const [caseName, siteDir, desktopProgram, renderScreen, outDir] = process.argv.slice(2);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// The middle value of a list of figures (the upper one of an even count).
const median = (list) => list.slice().sort((a, b) => a - b)[list.length >> 1];

// ---------------------------------------------------------------------------
// The year's table

function parseCsv(text) {
  const lines = text.trim().split("\n");
  return { header: lines[0], rows: lines.slice(1).map((line) => line.split(",")) };
}

// Every number within 1e-12 of the desktop's, relative to the larger of the
// two; the step numbers and dates exactly equal. With unitFloor, values
// below 1 (in the column's unit: degrees, minutes, seconds) are held to
// 1e-12 of that unit instead: near zero they are differences of nearly equal
// numbers (a day length's deviation, the equation of time of a circular
// orbit without tilt) and carry the desktop's 64-bit rounding of their terms
// rather than a precision of their own. The two parts of the equation of
// time are such differences in every table: they always have the floor.
// Returns the largest plain relative difference.
const FloorColumns = new Set(["eot_eccentricity_min", "eot_obliquity_min"]);
function compareTables(webText, desktopText, { unitFloor = false } = {}) {
  const web = parseCsv(webText), desktop = parseCsv(desktopText);
  assert.equal(web.header, desktop.header);
  const names = web.header.split(",");
  assert.equal(web.rows.length, desktop.rows.length);
  let worst = 0;
  web.rows.forEach((row, r) => {
    const other = desktop.rows[r];
    assert.equal(row.length, other.length, `row ${r}`);
    assert.equal(row[0], other[0], `row ${r}: step`);
    assert.equal(row[1], other[1], `row ${r}: date`);
    for (let c = 2; c < row.length; ++c) {
      assert.equal(row[c] === "", other[c] === "", `row ${r}, column ${c}: an empty cell in one table only`);
      const a = Number(row[c]), b = Number(other[c]);
      assert.ok(Number.isFinite(a) && Number.isFinite(b), `row ${r}, column ${c}: ${row[c]} / ${other[c]}`);
      const own = Math.max(Math.abs(a), Math.abs(b));
      const relative = own === 0 ? 0 : Math.abs(a - b) / own;
      worst = Math.max(worst, relative);
      const scale = unitFloor || FloorColumns.has(names[c]) ? Math.max(own, 1) : own;
      const difference = scale === 0 ? 0 : Math.abs(a - b) / scale;
      assert.ok(difference <= 1e-12,
                `row ${r}, column ${c}: page ${row[c]}, desktop ${other[c]} (relative ${difference})`);
    }
  });
  return worst;
}

function desktopTable(args, form = "") {
  return execFileSync(desktopProgram, [form ? `--table=${form}` : "--table", ...args], { encoding: "utf8" });
}

// The spreadsheet form read back the way of its language (German: ";" and
// a decimal comma; English: "," and a point): its byte-order mark and its
// titles (the desktop's in that language), then its cells as the machine
// form's text under the machine form's header, for compareTables.
const SpreadsheetFormat = { de: { separator: ";", mark: "," }, en: { separator: ",", mark: "." } };
function spreadsheetAsMachine(text, language) {
  assert.equal(text.charCodeAt(0), 0xfeff, "the spreadsheet form begins with a byte-order mark");
  const { separator, mark } = SpreadsheetFormat[language];
  const lines = text.slice(1).trim().split("\n");
  const desktopTitles = desktopTable(["--language", language], "spreadsheet").replace(/^\ufeff/, "").split("\n")[0];
  assert.equal(lines[0], desktopTitles);
  const rows = lines.slice(1).map((line) => {
    const cells = line.split(separator);
    assert.equal(cells.length, 15, `fifteen cells: ${line}`);
    return cells.map((cell) => cell.replace(mark, ".")).join(",");
  });
  return [desktopTable([]).split("\n")[0], ...rows].join("\n");
}

// The answers of a start: the orbit kept, and two changed orbits.
const TableCases = [
  { args: ["--obliquity-factor", "0,5", "--eccentricity-factor", "3", "--perihelion-shift", "20"],
    answers: ["0,5", "3", "20"] },
  { args: ["--obliquity-factor", "0", "--eccentricity-factor", "0", "--perihelion-shift", "0"],
    answers: ["0", "0", "0"] },
];

async function csvCase(page) {
  // The links in the question dialog give the table of the orbit kept as
  // real downloads, for a spreadsheet in the page's language (German here)
  // and in the machine form beside it: there every value is within 1e-12
  // of its own size.
  await firstQuestion(page);
  await page.click("#table-link");
  const sheet = (await waitForDownload(page, "analemma.csv")).toString("utf8");
  const keptSheet = compareTables(spreadsheetAsMachine(sheet, "de"), desktopTable([]));
  console.log(`orbit kept, spreadsheet form: largest relative difference ${keptSheet}`);
  await page.click("#table-data-link");
  const downloaded = (await waitForDownload(page, "analemma-data.csv")).toString("utf8");
  assert.notEqual(downloaded.charCodeAt(0), 0xfeff, "the machine form has no byte-order mark");
  const kept = compareTables(downloaded, desktopTable([]));
  console.log(`orbit kept: largest relative difference ${kept}`);
  for (const c of TableCases) {
    const web = await page.evaluate((a) => AnalemmaPage.yearTable(a[0], a[1], a[2]), c.answers);
    const worst = compareTables(web, desktopTable(c.args), { unitFloor: true });
    console.log(`${c.args.join(" ") || "orbit kept"}: largest relative difference ${worst}`);
  }
  // An orbit that is no ellipse gives the model's message, not a table.
  const refused = await page.evaluate(() => AnalemmaPage.yearTable("1", "60", "0"));
  assert.match(refused, /^Fehler: Die Exzentrizität der Erdbahn muss/);
}

// ---------------------------------------------------------------------------
// Pictures: the canvas as the user sees it, the desktop's screen, BMP files
// read back by ImageMagick (an independent reader).

const Width = 1024, Height = 768;  // the page's window in these tests

// The canvas's pixels as RGB bytes. The page sends them as runs of equal
// pixels (RGBA and a count, 32 bits each): most of a screen is runs, and a
// canvas sent pixel by pixel took up to a second to come across.
async function canvasPixels(page) {
  const [width, height, base64] = await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    const pixels = new Uint32Array(data.buffer, data.byteOffset, data.length / 4);
    const runs = new Uint32Array(2 * pixels.length);
    let n = 0;
    for (let i = 0; i < pixels.length;) {
      let j = i + 1;
      while (j < pixels.length && pixels[j] === pixels[i]) ++j;
      runs[n++] = pixels[i];
      runs[n++] = j - i;
      i = j;
    }
    const bytes = new Uint8Array(runs.buffer, 0, 4 * n);
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return [canvas.width, canvas.height, btoa(text)];
  });
  // The page's 32-bit words in its byte order, little-endian on every
  // machine the tests run on: a pixel's bytes are R, G, B, A.
  const runs = Buffer.from(base64, "base64");
  const rgb = Buffer.alloc(3 * width * height);
  let at = 0;
  for (let k = 0; k < runs.length; k += 8) {
    const end = at + 3 * runs.readUInt32LE(k + 4);
    assert.ok(end <= rgb.length, "the canvas's runs are longer than its pixels");
    for (; at < end; at += 3) {
      rgb[at] = runs[k];
      rgb[at + 1] = runs[k + 1];
      rgb[at + 2] = runs[k + 2];
    }
  }
  assert.equal(at, rgb.length, "the canvas's runs cover its pixels");
  return { width, height, rgb };
}

// A picture file's pixels as RGB bytes, through ImageMagick.
function filePixels(file) {
  const size = execFileSync("identify", ["-format", "%w %h", file], { encoding: "utf8" }).split(" ").map(Number);
  const rgb = execFileSync("convert", [file, "-depth", "8", "rgb:-"], { maxBuffer: 1 << 28 });
  return { width: size[0], height: size[1], rgb };
}

// The desktop's screen at the page's size after the start with the orbit
// kept and the sphere seen from inside, with the page's key help: the set-up
// screen (no steps) or the screen after steps, with the drawings the options
// choose.
const RendererRuntime = tempDir("analemma-runtime-");
function desktopScreen(options, steps, size = `${Width}x${Height}`) {
  const file = path.join(tempDir("analemma-desktop-"), "screen.png");
  const args = ["--size", size, "--inside", "--page", ...options];
  if (steps === 0) args.push("--setup", file, "--steps", "0", "--out", file + ".after.png");
  else args.push("--steps", String(steps), "--out", file);
  execFileSync(renderScreen, args, {
    env: { ...process.env, QT_QPA_PLATFORM: "offscreen", XDG_RUNTIME_DIR: RendererRuntime,
           QT_QPA_FONTDIR: "/usr/share/fonts/truetype/liberation" },
  });
  return filePixels(file);
}

// The desktop's title page in a language at the page's size: the title
// file of that language as the site has it.
function desktopTitle(language) {
  const file = path.join(tempDir("analemma-desktop-"), "title.png");
  execFileSync(path.resolve(renderScreen), ["--size", `${Width}x${Height}`, "--language", language, "--title", file,
                              "--steps", "0"], {
    cwd: siteDir,
    env: { ...process.env, QT_QPA_PLATFORM: "offscreen", XDG_RUNTIME_DIR: RendererRuntime,
           QT_QPA_FONTDIR: "/usr/share/fonts/truetype/liberation" },
  });
  return filePixels(file);
}

function pixelAt(picture, x, y) {
  const i = 3 * (y * picture.width + x);
  return (picture.rgb[i] << 16) | (picture.rgb[i + 1] << 8) | picture.rgb[i + 2];
}
const hex = (c) => "#" + c.toString(16).padStart(6, "0");
const White = 0xFFFFFF;

// The page's screen is the desktop's, apart from the rasterising of texts
// (Chromium's and Qt's antialiasing and hinting of the same fonts):
//  - every pixel inside a patch of one colour (its 5 x 5 neighbourhood
//    uniform on the desktop: fills, the ground, the background, thick lines)
//    has exactly the desktop's colour;
//  - in every cell of 32 x 32 pixels with ink on the desktop the page has
//    ink too (at least a quarter as many pixels other than white), and its
//    darkest pixel (the colour of its texts, lines and curves) is the
//    desktop's within a quarter of the scale;
//  - fewer than 1 % of all pixels differ by more than a quarter of the scale.
// A picture drawn at another pixel ratio and taken back to the program's
// pixels may have its lines cross a little differently: with strayCells,
// that many of the cells may show another line's colour as their darkest.
function compareScreens(web, desktop, what, { strayCells = 0 } = {}) {
  assert.equal(web.width, desktop.width, `${what}: width`);
  assert.equal(web.height, desktop.height, `${what}: height`);
  const w = web.width, h = web.height;
  let far = 0;
  for (let i = 0; i < web.rgb.length; i += 3) {
    if (Math.abs(web.rgb[i] - desktop.rgb[i]) > 64 || Math.abs(web.rgb[i + 1] - desktop.rgb[i + 1]) > 64 ||
        Math.abs(web.rgb[i + 2] - desktop.rgb[i + 2]) > 64) ++far;
  }
  assert.ok(far < 0.01 * w * h, `${what}: ${far} pixels differ clearly from the desktop's`);
  const R = 2;
  for (let y = R; y < h - R; ++y) {
    for (let x = R; x < w - R; ++x) {
      const c = pixelAt(desktop, x, y);
      let uniform = true;
      for (let dy = -R; dy <= R && uniform; ++dy)
        for (let dx = -R; dx <= R && uniform; ++dx) uniform = pixelAt(desktop, x + dx, y + dy) === c;
      if (uniform && pixelAt(web, x, y) !== c)
        assert.fail(`${what}: pixel (${x}, ${y}) is ${hex(pixelAt(web, x, y))}, on the desktop ${hex(c)}`);
    }
  }
  const Cell = 32;
  const luminance = (c) => 299 * (c >> 16) + 587 * ((c >> 8) & 0xFF) + 114 * (c & 0xFF);
  // The cell's ink: its number of pixels other than white, and its darkest
  // pixel (the most covered one of a text, the colour of a line).
  const inkOf = (picture, cx, cy) => {
    let pixels = 0, darkest = White;
    for (let y = cy; y < Math.min(cy + Cell, h); ++y)
      for (let x = cx; x < Math.min(cx + Cell, w); ++x) {
        const c = pixelAt(picture, x, y);
        if (c === White) continue;
        ++pixels;
        if (luminance(c) < luminance(darkest)) darkest = c;
      }
    return { pixels, darkest };
  };
  const near = (a, b) => [16, 8, 0].every((shift) => Math.abs(((a >> shift) & 0xFF) - ((b >> shift) & 0xFF)) <= 64);
  const stray = [];
  for (let cy = 0; cy < h; cy += Cell) {
    for (let cx = 0; cx < w; cx += Cell) {
      const d = inkOf(desktop, cx, cy), p = inkOf(web, cx, cy);
      if (d.pixels < 8) continue;  // a few pixels of antialiasing at most
      assert.ok(p.pixels >= d.pixels / 4, `${what}: the cell at (${cx}, ${cy}) has ${p.pixels} pixels of ink, the desktop ${d.pixels}`);
      if (!near(p.darkest, d.darkest)) stray.push(`(${cx}, ${cy}) ${hex(p.darkest)}, on the desktop ${hex(d.darkest)}`);
    }
  }
  assert.ok(stray.length <= strayCells, `${what}: the ink of the cells at ${stray.join("; ")}`);
  if (stray.length) console.log(`${what}: ${stray.length} cells with another line's colour: ${stray.join("; ")}`);
}

// The number of pixels other than white in the box x0..x1, y0..y1.
function inkIn(picture, [x0, y0, x1, y1]) {
  let n = 0;
  for (let y = y0; y <= y1; ++y) for (let x = x0; x <= x1; ++x) if (pixelAt(picture, x, y) !== White) ++n;
  return n;
}

// A copy of the picture with the box painted white.
function whitened(picture, [x0, y0, x1, y1]) {
  const rgb = Buffer.from(picture.rgb);
  for (let y = y0; y <= y1; ++y) rgb.fill(0xFF, 3 * (y * picture.width + x0), 3 * (y * picture.width + x1 + 1));
  return { width: picture.width, height: picture.height, rgb };
}

// Two pictures alike in the box x0..x1, y0..y1 (both included).
function sameBox(a, b, [x0, y0, x1, y1]) {
  for (let y = y0; y <= y1; ++y)
    for (let x = x0; x <= x1; ++x) if (pixelAt(a, x, y) !== pixelAt(b, x, y)) return false;
  return true;
}

// ---------------------------------------------------------------------------
// Working the page

async function firstQuestion(page) {
  await page.waitForSelector("#ask:not([hidden])", { timeout: 20000 });
  return page.evaluate(() => ({
    caption: document.getElementById("ask-title").textContent,
    prompt: document.getElementById("ask-prompt").textContent,
    answer: document.getElementById("ask-input").value,
  }));
}

async function question(page) {
  await page.waitForSelector("#ask:not([hidden])", { timeout: 10000 });
  return page.evaluate(() => document.getElementById("ask-prompt").textContent);
}

// Answers the open question: the text typed over the default answer (none:
// the default kept), then Enter; waits until the dialog has taken it.
async function answer(page, text) {
  await page.waitForSelector("#ask:not([hidden])", { timeout: 10000 });
  if (text !== undefined) {
    await page.evaluate(() => document.getElementById("ask-input").select());
    await page.keyboard.type(text);
  }
  const before = await page.evaluate(() => AnalemmaPage.answers);
  await page.keyboard.press("Enter");
  await page.waitForFunction((n) => AnalemmaPage.answers > n, { timeout: 10000 }, before);
}

// The start with the default answers: the set-up screen, all drawn.
async function setUp(page) {
  await firstQuestion(page);
  await answer(page);
  await answer(page);
  await settle(page);
}

// Waits until the canvas has stopped changing (the program waits for a key).
async function settle(page, quietMs = 300, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  let last = await canvasPixels(page);
  let since = Date.now();
  while (Date.now() < deadline) {
    await sleep(100);
    const now = await canvasPixels(page);
    if (!now.rgb.equals(last.rgb)) {
      last = now;
      since = Date.now();
    } else if (Date.now() - since >= quietMs) {
      return now;
    }
  }
  throw new Error("the canvas did not come to rest");
}

async function press(page, key, times = 1) {
  // WebDriver BiDi (Firefox) knows the space bar only by its character.
  for (let i = 0; i < times; ++i) await page.keyboard.press(key === "Space" ? " " : key);
  return settle(page);
}

// The same key for a step at a time, each pressed once the step before is
// drawn: a key that comes while a slow step is still being drawn makes no
// step of its own (seen in Firefox on two busy cores).
async function steps(page, key, times) {
  let shown = null;
  for (let i = 0; i < times; ++i) shown = await press(page, key);
  return shown;
}

// ---------------------------------------------------------------------------
// The cases

// The title text and the first question appear, with the dialog's caption,
// prompt and default answer as on the desktop; the time from opening the
// page to the question is printed.
async function titleCase(page) {
  const q = await firstQuestion(page);
  assert.deepEqual(q, { caption: "Eingabe",
                        prompt: "Sollen die Parameter der Erdbahn verändert werden (j/n) ?",
                        answer: "n" });
  // From the start of the navigation (the page's time origin).
  const opened = await page.evaluate(() => AnalemmaPage.started);
  console.log(`page opened to the first question: ${Math.round(opened)} ms`);
  // The title screen: the title lines centred at the top, in the title
  // file's characters (its first line is "Analemma"), black on white.
  const screen = await canvasPixels(page);
  let ink = 0, left = Width, right = 0;
  for (let y = 15; y < 45; ++y)
    for (let x = 0; x < Width; ++x)
      if (pixelAt(screen, x, y) === 0) { ++ink; left = Math.min(left, x); right = Math.max(right, x); }
  assert.ok(ink > 100, "no title line at the top");
  assert.ok(Math.abs((left + right) / 2 - Width / 2) < 12, `the title is not centred (${left}..${right})`);
  const title = await page.evaluate(() => document.title);
  assert.ok(title.length > 0);
  // The dialog's buttons, and every text of the page's own from its table.
  const buttons = await page.evaluate(() => [document.getElementById("ask-ok").textContent,
                                              document.getElementById("ask-cancel").textContent]);
  assert.deepEqual(buttons, ["OK", "Abbruch"]);
  assert.equal(await page.evaluate(() => document.getElementById("ask-cancel").title), "Abbruch des Programmes");
  assert.equal(await page.evaluate(() => document.documentElement.lang), "de");
  const missing = await page.evaluate(() => Array.from(document.querySelectorAll("[data-text]"))
    .filter((e) => !e.textContent || e.textContent === "undefined").map((e) => e.dataset.text));
  assert.deepEqual(missing, [], "page texts missing from the table");
}

// The page's language as the program chose it: the first question's
// dialog, its buttons and the page's own texts.
async function pageLanguage(page) {
  const q = await firstQuestion(page);
  return page.evaluate((q) => ({
    lang: document.documentElement.lang,
    caption: q.caption, prompt: q.prompt, answer: q.answer,
    buttons: [document.getElementById("ask-ok").textContent, document.getElementById("ask-cancel").textContent,
              document.getElementById("ask-cancel").title],
    tableLink: document.getElementById("table-link").textContent,
    tableDataLink: document.getElementById("table-data-link").textContent,
  }), q);
}
const InLanguage = {
  de: { lang: "de", caption: "Eingabe", prompt: "Sollen die Parameter der Erdbahn verändert werden (j/n) ?",
        answer: "n", buttons: ["OK", "Abbruch", "Abbruch des Programmes"], tableLink: "Jahrestabelle (CSV)",
        tableDataLink: "maschinenlesbar" },
  en: { lang: "en", caption: "Input", prompt: "Change the parameters of the Earth's orbit (y/n)?",
        answer: "n", buttons: ["OK", "Cancel", "Quits the program"], tableLink: "Year table (CSV)",
        tableDataLink: "machine-readable" },
};

// The title page behind the first question is the desktop's in the page's
// language, and clearly not the other language's.
async function checkTitlePage(page, language) {
  const screen = await canvasPixels(page);
  compareScreens(screen, desktopTitle(language), `title page (${language})`);
  const other = language === "en" ? "de" : "en";
  assert.throws(() => compareScreens(screen, desktopTitle(other), "title page"), undefined,
                `the ${language} title page passes for the ${other} one`);
}

// ?lang=en in a German browser: the English dialog and title page; "y" and
// numbers; the English set-up screen (the desktop's in English, not its
// German one); the closing screen and the touch buttons in English.
async function englishCase(page) {
  assert.deepEqual(await pageLanguage(page), InLanguage.en);
  await checkTitlePage(page, "en");
  await answer(page, "y");
  assert.equal(await question(page), "By what factor should the obliquity of the ecliptic be changed?");
  await answer(page, "0.5");
  assert.equal(await question(page), "By what factor should the eccentricity be changed?");
  await answer(page, "3");
  assert.equal(await question(page), "Shift of the perihelion passage in days");
  await answer(page, "20");
  assert.equal(await question(page), "Show the celestial sphere seen from inside (y/n)?");
  assert.equal(await page.evaluate(() => document.getElementById("ask-input").value), "y");
  await answer(page);
  const setup = await settle(page);
  const orbit = ["--obliquity", "0.5", "--eccentricity", "3", "--shift", "20"];
  compareScreens(setup, desktopScreen(["--language", "en", ...orbit], 0), "English set-up screen");
  assert.throws(() => compareScreens(setup, desktopScreen(orbit, 0), "set-up screen"), undefined,
                "the English set-up screen passes for the German one");
  const touch = await page.evaluate(() => Array.from(document.querySelectorAll("#touch button"))
    .map((b) => b.textContent));
  assert.deepEqual(touch, ["Step", "Run on/off", "Slower", "Faster", "Pause", "Equation of time", "Analemma",
                           "True solar day", "Dots", "Sky", "Sun 30 d earlier", "Parts", "Months", "Rise/set", "Save", "Orbit",
                           "New answers", "Hide"]);
  await page.keyboard.press("Escape");
  assert.equal(await question(page), InLanguage.en.prompt);
  await page.click("#ask-cancel");
  await page.waitForSelector("#ended:not([hidden])", { timeout: 10000 });
  const ended = await page.evaluate(() => {
    const box = document.getElementById("ended");
    return [box.querySelector(".caption").textContent, box.querySelector("p").textContent,
            document.getElementById("restart").textContent, box.querySelector(".table-link").textContent,
            box.querySelector(".table-link").title];
  });
  assert.deepEqual(ended, ["Analemma", "The program has ended.", "Start again", "Year table (CSV)",
                           "The numbers of a year for a spreadsheet, as analemma --table=spreadsheet prints them"]);
  // The page's spreadsheet form is in the page's language: English.
  const sheet = await page.evaluate(() => AnalemmaPage.yearTable(null, null, null, "spreadsheet"));
  compareTables(spreadsheetAsMachine(sheet, "en"), desktopTable([]));
}

// The language from ?lang= and the browser's languages: a ?lang= the
// program does not know leaves the choice to the browser's languages.
const LanguageCases = [
  { query: "", browser: ["en-GB"], language: "en" },
  { query: "", browser: ["fr-FR", "de-DE"], language: "de" },
  { query: "", browser: ["fr-FR"], language: "en" },
  { query: "?lang=de", browser: ["en-GB"], language: "de" },
  { query: "?lang=xx", browser: ["en-GB"], language: "en" },
  { query: "?lang=xx", browser: ["de-DE"], language: "de" },
];

async function languagesCase(first) {
  const base = first.url().split("?")[0];
  for (const c of LanguageCases) {
    const what = `${c.query || "no ?lang"} in a browser of ${c.browser.join(", ")}`;
    const page = await openPage(first.browser(), base + c.query, { width: Width, height: Height,
                                                                   browserLanguages: c.browser });
    await page.waitForSelector("body[data-ready='1']", { timeout: 20000 });
    assert.deepEqual(await pageLanguage(page), InLanguage[c.language], what);
    await checkTitlePage(page, c.language);
    assert.deepEqual(page.problems, [], `${what}: the page reported errors`);
    await page.close();
  }
}

// ---------------------------------------------------------------------------
// Loading: the loading line, a failed load's message, the one-file page,
// the site kept for use without a network

// A copy of the site in a folder of its own, changed by change(dir).
function siteCopy(change = () => {}) {
  const site = tempDir("analemma-site-");
  fs.cpSync(siteDir, site, { recursive: true });
  change(site);
  return site;
}

// The failed load's box as shown: its caption, its two lines, and whether
// it and the loading line can be seen.
async function loadFailure(page) {
  await page.waitForSelector("#load-failed:not([hidden])", { timeout: 20000 });
  return page.evaluate(() => {
    const seen = (id) => { const e = document.getElementById(id); return !!e && e.getClientRects().length > 0; };
    return { caption: document.getElementById("load-failed-title").textContent,
             what: document.getElementById("load-failed-what").textContent,
             advice: document.getElementById("load-failed-advice").textContent,
             shown: seen("load-failed-what"), lineShown: seen("load-line"),
             file: document.documentElement.dataset.loadFailed };
  });
}

const LoadAdvice = {
  de: "Bitte die Seite von einem Webserver öffnen oder die Ein-Datei-Seite analemma.html benutzen.",
  en: "Open the page from a web server, or use the one-file page analemma.html.",
};
const LoadCaption = { de: "Analemma konnte nicht geladen werden", en: "Analemma could not be loaded" };
// Each way a load fails, on a copy of the site made for it (or the page
// opened from the file system), in a browser of the given language: the
// file named, the message, the advice.
const LoadFailures = [
  { what: "a missing program", language: "en", change: (site) => fs.rmSync(path.join(site, "analemma.wasm")),
    file: "analemma.wasm", message: "The file analemma.wasm is missing or cannot be reached (HTTP 404 Not Found)." },
  { what: "a missing font", language: "de", change: (site) => fs.rmSync(path.join(site, "LiberationSans-Bold.ttf")),
    file: "LiberationSans-Bold.ttf",
    message: "Die Datei LiberationSans-Bold.ttf fehlt oder ist nicht zu erreichen (HTTP 404 Not Found)." },
  { what: "a cut-off program", language: "de",
    change: (site) => fs.truncateSync(path.join(site, "analemma.wasm"), 100000),
    file: "analemma.wasm", message: "Die Datei analemma.wasm ist beschädigt oder unvollständig." },
  { what: "a damaged font", language: "en",
    change: (site) => fs.writeFileSync(path.join(site, "LiberationMono-Bold.ttf"), "no font"),
    file: "LiberationMono-Bold.ttf", message: "The file LiberationMono-Bold.ttf is damaged or incomplete." },
  { what: "a missing loader script", language: "en", change: (site) => fs.rmSync(path.join(site, "analemma.js")),
    file: "analemma.js", message: /^The file (analemma\.js) is missing or cannot be reached \(http:\/\/127\.0\.0\.1:\d+\/analemma\.js\)\.$/ },
  { what: "a cut-off loader script", language: "de",
    change: (site) => fs.truncateSync(path.join(site, "analemma.js"), 30000),
    file: "analemma.js", message: "Die Datei analemma.js ist beschädigt oder unvollständig." },
  { what: "no WebAssembly", language: "de", noWebAssembly: true, file: "analemma.wasm",
    message: "Dieser Browser führt kein WebAssembly aus: das Programm analemma.wasm kann hier nicht laufen.",
    advice: "Bitte einen aktuellen Browser benutzen (Firefox, Chrome, Edge oder Safari) und WebAssembly zulassen." },
  { what: "the page opened from the file system", language: "de", fromFiles: true,
    message: /^Die Seite ist vom Dateisystem \(file:\/\/\) geöffnet: von dort lädt der Browser die Datei (\S+) nicht\.$/ },
  { what: "the page opened from the file system", language: "en", fromFiles: true,
    message: /^The page was opened from the file system \(file:\/\/\): from there the browser does not load the file (\S+)\.$/ },
];

async function loadFailureCase(browser) {
  const shots = outDir || tempDir("analemma-shot-");
  fs.mkdirSync(shots, { recursive: true });
  for (const [i, c] of LoadFailures.entries()) {
    const site = siteCopy(c.change);
    const served = c.fromFiles ? null : await serveSite(site);
    try {
      const page = await openPage(browser, "about:blank", { width: Width, height: Height,
                                                           browserLanguages: [c.language] });
      if (c.noWebAssembly) await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
      await page.goto(served ? served.url : "file://" + path.resolve(site, "index.html"));
      const what = `${c.what} (${c.language})`;
      if (c.fromFiles && browserName() === "firefox") {
        // Firefox loads a page's files from its own folder: there the page
        // runs from the file system, without a message.
        await page.waitForSelector("#ask:not([hidden])", { timeout: 20000 });
        assert.equal(await page.evaluate(() => document.documentElement.dataset.loadFailed), undefined, what);
        assert.deepEqual(page.problems, [], `${what}: the page reported errors`);
        await page.close();
        continue;
      }
      const shown = await loadFailure(page);
      assert.equal(shown.caption, LoadCaption[c.language], what);
      if (c.message instanceof RegExp) {
        const named = c.message.exec(shown.what);
        assert.ok(named, `${what}: ${shown.what}`);
        assert.ok(fs.existsSync(path.join(siteDir, named[1])), `${what}: names ${named[1]}, no file of the site`);
        assert.equal(shown.file, named[1]);
      } else {
        assert.equal(shown.what, c.message, what);
        assert.equal(shown.file, c.file, what);
      }
      assert.equal(shown.advice, c.advice || LoadAdvice[c.language], what);
      assert.ok(shown.shown && !shown.lineShown, `${what}: the message is not in sight, or the loading line is`);
      // The program does not start behind the message.
      await sleep(300);
      assert.equal(await page.evaluate(() => document.body.dataset.ready), undefined, what);
      await page.screenshot({ path: path.join(shots, `load-failure-${i}.png`) });
      await page.close();
    } finally {
      if (served) served.server.close();
    }
  }
}

// Throttled to 1.6 Mbit/s, the loading line is there within 0.5 s of the
// start, in the first paint with content, and counts the bytes of the
// program and the fonts up to their sum; then it goes, and the first
// question comes. In both languages.
async function loadingCase(browser) {
  const shots = outDir || tempDir("analemma-shot-");
  fs.mkdirSync(shots, { recursive: true });
  const { server, url } = await serveSite(siteDir);
  const sizes = ["analemma.wasm", "LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf", "LiberationSans-Regular.ttf",
                 "LiberationSans-Bold.ttf", "LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf"]
    .reduce((sum, name) => sum + fs.statSync(path.join(siteDir, name)).size, 0);
  const Line = { de: /^Analemma wird geladen: (\d+,\d) von (\d+,\d) MB$/, en: /^Loading Analemma: (\d+\.\d) of (\d+\.\d) MB$/ };
  try {
    for (const language of ["de", "en"]) {
      // A browser context of its own: nothing kept from the last language.
      const context = await browser.createBrowserContext();
      const page = await openPage(context, "about:blank", { width: Width, height: Height, browserLanguages: [language] });
      await page.cdp.send("Network.enable");
      await page.cdp.send("Network.emulateNetworkConditions", {
        offline: false, latency: 20, downloadThroughput: 1.6e6 / 8, uploadThroughput: 1.6e6 / 8 });
      const going = page.goto(url);
      await sleep(600);
      await page.screenshot({ path: path.join(shots, `loading-${language}.png`) });
      await going;
      const early = await page.evaluate(() => ({
        shownAt: AnalemmaLoad.shownAt, done: AnalemmaLoad.done, total: AnalemmaLoad.total,
        text: document.getElementById("load-line").textContent,
        seen: document.getElementById("load-line").getClientRects().length > 0,
        paint: (performance.getEntriesByName("first-contentful-paint")[0] || {}).startTime }));
      const what = `loading line (${language})`;
      // The line stands in the page's first paint, a small part of the
      // whole load (some 6 s here); the time itself (0.2 s on a quiet
      // machine, 0.35-0.45 s on two cores kept busy besides) is printed,
      // and bounded with room for a loaded test machine.
      const EarlyPaint = 1000;  // ms
      assert.ok(early.shownAt > 0 && early.shownAt <= EarlyPaint, `${what}: shown after ${early.shownAt} ms`);
      assert.ok(early.paint !== undefined && early.shownAt <= early.paint && early.paint <= EarlyPaint,
                `${what}: set at ${early.shownAt} ms, first contentful paint at ${early.paint} ms`);
      assert.ok(early.seen, `${what}: not in sight`);
      const line = Line[language].exec(early.text);
      assert.ok(line, `${what}: ${early.text}`);
      const mb = (text) => Number(text.replace(",", "."));
      assert.equal(mb(line[2]), Math.round(sizes / 1e5) / 10, `${what}: the sum of the program and the fonts`);
      assert.ok(early.done < early.total, `${what}: all loaded already (${early.done} of ${early.total})`);
      console.log(`${what}: set at ${early.shownAt.toFixed(0)} ms, first contentful paint ${early.paint.toFixed(0)} ms: ${early.text}`);
      // It counts on while the files come.
      await page.waitForFunction((n) => AnalemmaLoad.done > n, { timeout: 20000 }, early.done);
      if (language === "de") {
        await page.waitForSelector("#ask:not([hidden])", { timeout: 30000 });
        const end = await page.evaluate(() => ({
          done: AnalemmaLoad.done, total: AnalemmaLoad.total, seen: document.getElementById("load").getClientRects().length > 0 }));
        assert.equal(end.done, end.total, "the line does not reach the whole");
        assert.ok(!end.seen, "the loading line stays over the program");
        assert.deepEqual(page.problems, [], "the page reported errors");
      }
      await context.close();
    }
  } finally {
    server.close();
  }
}

// The one-file page opened from the file system, with no server at all:
// the set-up screen as the desktop's, and the year's table the same bytes
// as the served page's. Returns the time to the first question.
const OneFilePage = () => path.resolve(siteDir, "..", "analemma.html");
async function oneFilePageTime(browser) {
  const page = await openPage(browser, "file://" + OneFilePage(), { width: Width, height: Height });
  await firstQuestion(page);
  const ms = await page.evaluate(() => AnalemmaPage.started);
  return { page, ms };
}

async function oneFileCase(browser) {
  const size = fs.statSync(OneFilePage()).size;
  assert.ok(size <= 2.5e6, `the one-file page has ${size} bytes`);
  console.log(`one-file page: ${size} bytes`);
  const { page, ms } = await oneFilePageTime(browser);
  console.log(`one-file page from file:// to the first question: ${Math.round(ms)} ms`);
  await page.waitForSelector("body[data-ready='1']", { timeout: 20000 });
  await page.click("#table-link");
  const fromFile = await waitForDownload(page, "analemma.csv");
  await setUp(page);
  compareScreens(await canvasPixels(page), desktopScreen([], 0), "set-up screen of the one-file page");
  assert.deepEqual(page.problems, [], "the one-file page reported errors");
  const { server, url } = await serveSite(siteDir);
  try {
    const served = await openPage(browser, url, { width: Width, height: Height });
    await firstQuestion(served);
    await served.click("#table-link");
    assert.ok(fromFile.equals(await waitForDownload(served, "analemma.csv")), "the tables differ");
  } finally {
    server.close();
  }
}

// The served site installable, and kept: after one visit, with the server
// gone and the browser offline, a reload reaches the set-up screen. A new
// version of the site (a changed title file, its worker made anew) is the
// page at the next visit, and then the kept one.
async function offlineCase(browser) {
  const site = siteCopy();
  let served = await serveSite(site);
  const port = new URL(served.url).port;
  const stop = () => { served.server.closeAllConnections(); served.server.close(); };
  try {
    const page = await openPage(browser, served.url, { width: Width, height: Height });
    await firstQuestion(page);
    assert.deepEqual((await page.cdp.send("Page.getInstallabilityErrors")).installabilityErrors, [],
                     "not installable");
    const manifest = await page.cdp.send("Page.getAppManifest");
    assert.deepEqual(manifest.errors, []);
    const kept = async () => {
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
      return page.evaluate(() => caches.keys());
    };
    const [version] = await kept();
    assert.match(version, /^analemma-/);
    const offline = async (on) => {
      await page.cdp.send("Network.enable");
      await page.cdp.send("Network.emulateNetworkConditions", { offline: on, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    };
    stop();
    await offline(true);
    await page.reload();
    await setUp(page);
    compareScreens(await canvasPixels(page), desktopScreen([], 0), "set-up screen without a network");
    // A new version of the site on the same address.
    const title = fs.readFileSync(path.join(site, "analemma.txt"));
    fs.writeFileSync(path.join(site, "analemma.txt"), Buffer.concat([Buffer.from("Neu\r\n"), title]));
    execFileSync("python3", [path.join(__dirname, "..", "..", "web", "finish_site.py"), site,
                             path.join(siteDir, "..", "loadtexts.json"), path.join(tempDir("analemma-one-"), "a.html")]);
    served = await serveSite(site, Number(port));
    await offline(false);
    await page.reload();
    await firstQuestion(page);
    const firstLine = () => page.evaluate(() => fetch("analemma.txt").then((r) => r.text()).then((t) => t.split("\r\n")[0]));
    assert.equal(await firstLine(), "Neu", "the new version is not the page at the next visit");
    await page.waitForFunction((old) => caches.keys().then((k) => k.length === 1 && k[0] !== old),
                               { timeout: 20000 }, version);
    stop();
    await offline(true);
    await page.reload();
    await firstQuestion(page);
    assert.equal(await firstLine(), "Neu", "the kept site is not the new version");
  } finally {
    stop();
  }
}

// Enter twice: the set-up screen as the desktop draws it at this size.
async function setupCase(page) {
  await setUp(page);
  compareScreens(await canvasPixels(page), desktopScreen([], 0), "set-up screen");
}

// Keys: each makes one step (the screen after ten is the desktop's after
// ten), and the drawing keys switch their drawings on and off.
async function keysCase(page) {
  await setUp(page);
  const tenSteps = await steps(page, "Space", 10);
  compareScreens(tenSteps, desktopScreen([], 10), "after ten steps");
  // "h" takes the sky away (and makes a step): its square at the lower right
  // is white but for the edge of the sphere's outline, the rest is the
  // desktop's after eleven steps.
  const noSky = await press(page, "h");
  const SkyBox = [512, 500, Width - 1, Height - 1];
  const desktopEleven = desktopScreen([], 11);
  assert.ok(inkIn(desktopEleven, SkyBox) > 20000);
  assert.ok(inkIn(noSky, SkyBox) < 400, `the sky stays after "h" (${inkIn(noSky, SkyBox)} pixels)`);
  compareScreens(whitened(noSky, SkyBox), whitened(desktopEleven, SkyBox), "sky switched off");
  // "z" and "a": the equation of time and the analemma appear; another
  // "z" and "a" take them away again, as the desktop's keys do.
  await press(page, "h");
  const withCurves = await press(page, "z");
  const withAnalemma = await press(page, "a");
  assert.ok(!withCurves.rgb.equals(withAnalemma.rgb));
  const curveColours = (picture) => {
    const colours = new Set();
    for (let y = 50; y < 340; ++y) for (let x = 252; x < 960; ++x) colours.add(pixelAt(picture, x, y));
    return colours.size;
  };
  assert.ok(curveColours(withCurves) > curveColours(tenSteps), "no equation of time after \"z\"");
  // The analemma's box at the left is drawn on.
  let analemmaInk = 0;
  for (let y = 200; y < Height - 200; ++y) for (let x = 0; x < 200; ++x)
    if (pixelAt(withAnalemma, x, y) !== White) ++analemmaInk;
  assert.ok(analemmaInk > 20, "no analemma after \"a\"");
  const off = await press(page, "a");
  // The key help's fourteen rows of Courier 10 (15 px) from 5 px above the
  // bottom reach into the box from below, and stay.
  const keyHelpTop = Height - 5 - 14 * 15;
  let left = 0;
  for (let y = 200; y < Math.min(Height - 200, keyHelpTop); ++y) for (let x = 0; x < 200; ++x)
    if (pixelAt(off, x, y) !== White) ++left;
  assert.equal(left, 0, "the analemma stays after the second \"a\"");
}

// "e" runs on by itself, "p" pauses (shown in the key help's bottom row)
// and any key goes on.
async function runPauseCase(page) {
  await setUp(page);
  const DateBox = [300, 360, 560, 390];
  await page.keyboard.press("ArrowRight");  // faster, and one step
  await page.keyboard.press("e");
  const a = await canvasPixels(page);
  await sleep(1500);
  const b = await canvasPixels(page);
  assert.ok(!sameBox(a, b, DateBox), "the date does not move on after \"e\"");
  await page.keyboard.press("p");
  await sleep(400);
  const paused = await canvasPixels(page);
  await sleep(1000);
  const still = await canvasPixels(page);
  assert.ok(sameBox(paused, still, [0, 0, Width - 1, Height - 1]), "the screen changes during the pause");
  let red = 0;
  for (let y = Height - 20; y < Height; ++y) for (let x = 300; x < 600; ++x) {
    const c = pixelAt(paused, x, y);
    if ((c >> 16) > 200 && ((c >> 8) & 0xFF) < 150) ++red;
  }
  assert.ok(red > 30, "no pause shown in the bottom row");
  await page.keyboard.press("x");  // ends the pause
  await sleep(1000);
  const again = await canvasPixels(page);
  assert.ok(!sameBox(still, again, DateBox), "the run does not go on after the pause");
}

// "s": a download analemma01.bmp, a valid BMP equal to the canvas before
// the step the key makes; the next is analemma02.bmp.
async function saveCase(page) {
  await setUp(page);
  await press(page, "Space", 3);
  const shown = await canvasPixels(page);
  await page.keyboard.press("s");
  const file = path.join(page.downloadDir, "analemma01.bmp");
  await waitForDownload(page, "analemma01.bmp");
  assert.equal(fs.readFileSync(file).subarray(0, 2).toString("latin1"), "BM");
  const saved = filePixels(file);
  assert.equal(saved.width, Width);
  assert.equal(saved.height, Height);
  assert.ok(saved.rgb.equals(shown.rgb), "the saved picture differs from the canvas");
  await settle(page);
  await page.keyboard.press("s");
  await waitForDownload(page, "analemma02.bmp");
}

// Esc brings the questions back, with the title screen; "Abbruch" (or Esc)
// in a question ends the program with the closing screen, whose button
// starts it again.
async function restartCase(page) {
  await setUp(page);
  await press(page, "Space");
  await page.keyboard.press("Escape");
  assert.equal(await question(page), "Sollen die Parameter der Erdbahn verändert werden (j/n) ?");
  const title = await canvasPixels(page);
  assert.ok(inkIn(title, [0, 15, Width - 1, 45]) > 100, "no title screen behind the question");
  await answer(page);
  await answer(page);
  // The set-up screen again; the key that started it over also made its
  // step, whose date and numbers stand in the text block.
  const TextBlock = [300, 350, 520, 520], SkyBox = [512, 500, Width - 1, Height - 1];
  const without = (picture) => whitened(whitened(picture, TextBlock), SkyBox);
  compareScreens(without(await settle(page)), without(desktopScreen([], 0)), "set-up screen after Esc");
  await page.keyboard.press("Escape");
  await question(page);
  await page.click("#ask-cancel");
  await page.waitForSelector("#ended:not([hidden])", { timeout: 10000 });
  await Promise.all([page.waitForNavigation(), page.click("#restart")]);
  assert.equal((await firstQuestion(page)).answer, "n");
  // Esc in a question ends it too.
  await page.keyboard.press("Escape");
  await page.waitForSelector("#ended:not([hidden])", { timeout: 10000 });
  assert.equal(await page.evaluate(() => document.body.dataset.ended), "0");
}

// The numbers: a refused number rings the bell and asks again; a comma is a
// decimal point; an eccentricity factor of 60 gives the error box, and after
// it the questions come again.
async function errorCase(page) {
  await firstQuestion(page);
  await answer(page, "j");
  assert.match(await question(page), /Ekliptikschiefe/);
  await answer(page, "zwei");
  assert.match(await question(page), /Ekliptikschiefe/, "a refused number is not asked again");
  assert.equal(await page.evaluate(() => AnalemmaPage.beeps), 1, "no bell for a refused number");
  const note = () => page.evaluate(() => {
    const n = document.getElementById("ask-note");
    return n.hidden || n.offsetHeight === 0 ? null : n.textContent;
  });
  assert.equal(await note(), "Bitte eine Zahl eingeben, zum Beispiel 1,5", "no note under a refused number");
  await answer(page, "0,5");
  assert.match(await question(page), /Exzentrizität/);
  assert.equal(await note(), null, "the note stays after a number was taken");
  await answer(page, "60");
  await answer(page, "0");
  await answer(page);
  await page.waitForSelector("#error:not([hidden])", { timeout: 10000 });
  const message = await page.evaluate(() => document.getElementById("error-message").textContent);
  assert.match(message, /Die Exzentrizität der Erdbahn muss \(dem Betrag nach\) kleiner als 1 bleiben/);
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.getElementById("error").hidden);
  assert.equal(await question(page), "Sollen die Parameter der Erdbahn verändert werden (j/n) ?");
}

// At the slowest speed a step waits 8 s: "p", the Right arrow and Esc
// typed during that wait act at once, each ending it.
async function slowKeysCase(page) {
  await setUp(page);
  await page.keyboard.press("e");  // the run goes on by itself
  for (let i = 0; i < 6; ++i) await page.keyboard.press("ArrowLeft");  // 256 ms to 8192 ms
  await sleep(500);
  const pauseShown = async () => {
    const shot = await canvasPixels(page);
    let red = 0;
    for (let y = Height - 20; y < Height; ++y) for (let x = 300; x < 600; ++x) {
      const c = pixelAt(shot, x, y);
      if ((c >> 16) > 200 && ((c >> 8) & 0xFF) < 150) ++red;
    }
    return red > 30;
  };
  const within = async (what, ms, done) => {
    const start = Date.now();
    while (!(await done())) {
      assert.ok(Date.now() - start < ms, `${what} waited for the step`);
      await sleep(50);
    }
  };
  await page.keyboard.press("p");
  await within("\"p\"", 3000, pauseShown);
  await page.keyboard.press("p");  // ends the pause: a step of 8 s follows
  await within("the pause's end", 3000, async () => !(await pauseShown()));
  await page.keyboard.press("ArrowRight");  // the next step waits 4 s
  await page.keyboard.press("Escape");
  await within("Esc", 3000, () => page.evaluate(() => !document.getElementById("ask").hidden));
}

// Used by touch: the row of buttons appears, a tap on the picture is one
// step, a button is its key.
async function touchCase(page) {
  await setUp(page);
  assert.ok(await page.evaluate(() => document.getElementById("touch").hidden));
  const before = await canvasPixels(page);
  await page.touchscreen.tap(300, 300);
  await sleep(300);
  const after = await settle(page);
  assert.ok(!(await page.evaluate(() => document.getElementById("touch").hidden)), "no touch buttons");
  // The picture in the window's room above the buttons: a screen of that
  // size on the desktop.
  const size = `${after.width}x${after.height}`;
  assert.ok(after.width === Width && after.height < Height, `a picture of ${size} beside the buttons`);
  compareScreens(after, desktopScreen([], 1, size), "after a tap");
  assert.ok(!before.rgb.equals(after.rgb));
  await page.tap("#touch button[data-key='h']");
  const SkyBox = [512, 500 - (Height - after.height), Width - 1, after.height - 1];
  const noSky = await settle(page);
  assert.ok(inkIn(noSky, SkyBox) < 400, "the sky button leaves the sky");
  compareScreens(whitened(noSky, SkyBox), whitened(desktopScreen([], 2, size), SkyBox), "after the sky button");
}

// ?parts=1: the year starts with the equation of time's parts on, as the
// desktop's "k" draws them; the touch button "k" takes them away again.
async function partsCase(page) {
  await setUp(page);
  const tenSteps = await steps(page, "Space", 10);
  compareScreens(tenSteps, desktopScreen(["--components"], 10), "after ten steps with the parts");
  assert.throws(() => compareScreens(tenSteps, desktopScreen([], 10), "without the parts"), undefined,
                "the parts are not drawn");
  await page.touchscreen.tap(300, 300);
  await sleep(300);
  const tapped = await settle(page);
  await page.tap("#touch button[data-key='k']");
  const off = await settle(page);
  // In the room the buttons leave.
  compareScreens(off, desktopScreen(["--components", "--keys", "k"], 11, `${tapped.width}x${tapped.height}`),
                 "after the parts button");
}

// A prepared lesson in the address: Enter alone takes its answers, and the
// screen after its keys is the desktop's with those answers and keys; the
// link in the question dialog gives back the address of the settings as
// they are, through the clipboard or, where that is refused, in a field.
const LessonQuery = "?obliquity=0.5&eccentricity=3&shift=20&view=inside&keys=z";

// The desktop's screen after the set-up and then the keys, each with its step.
function desktopScreenAfterKeys(options, keys) {
  const file = path.join(tempDir("analemma-desktop-"), "screen.png");
  execFileSync(renderScreen, ["--size", `${Width}x${Height}`, "--page", ...options,
                              "--steps", "0", "--keys", keys, "--out", file], {
    env: { ...process.env, QT_QPA_PLATFORM: "offscreen", XDG_RUNTIME_DIR: RendererRuntime,
           QT_QPA_FONTDIR: "/usr/share/fonts/truetype/liberation" },
  });
  return filePixels(file);
}

// Enter on each question, which must show the given default; the prompts.
async function enterEach(page, defaults) {
  const prompts = [];
  for (const expected of defaults) {
    const shown = await firstQuestion(page);
    assert.equal(shown.answer, expected, `the question "${shown.prompt}" shows its default`);
    prompts.push(shown.prompt);
    await answer(page);
  }
  return prompts;
}

// The lesson link's address: clicked, then read from the clipboard, or
// from the field when the clipboard was refused (null: neither).
async function lessonLinkAddress(page, { refuseClipboard = false } = {}) {
  if (refuseClipboard) {
    await page.evaluate(() => {
      navigator.clipboard.writeText = () => Promise.reject(new Error("refused by the test"));
    });
  } else {
    await page.evaluate(() => navigator.clipboard.writeText("(nothing copied)"));
  }
  await page.click("#lesson-link");
  await page.waitForSelector("#lesson-note:not([hidden])", { timeout: 5000 });
  const shown = await page.evaluate(() => ({
    note: document.getElementById("lesson-note").textContent,
    field: document.getElementById("lesson-address").hidden ? null
      : document.getElementById("lesson-address").value,
    selected: document.activeElement === document.getElementById("lesson-address") &&
      document.getElementById("lesson-address").selectionEnd -
        document.getElementById("lesson-address").selectionStart,
  }));
  if (refuseClipboard) {
    assert.equal(shown.note, "Die Adresse zum Kopieren:");
    assert.ok(shown.field, "the address stands in the field when the clipboard is refused");
    assert.equal(shown.selected, shown.field.length, "the address in the field is selected");
    return shown.field;
  }
  assert.equal(shown.note, "Die Adresse ist kopiert.");
  assert.equal(shown.field, null, "no field when the address was copied");
  return page.evaluate(() => navigator.clipboard.readText());
}

function queryOf(address) {
  const params = new URL(address).searchParams;
  const out = {};
  params.forEach((value, name) => { out[name] = value; });
  return out;
}

async function lessonCase(page) {
  const origin = new URL(page.url()).origin;
  await page.browser().defaultBrowserContext().overridePermissions(origin,
                                                                   ["clipboard-read", "clipboard-write",
                                                                    "clipboard-sanitized-write"]);
  // The link's address before any answer: the lesson as the address gave it.
  await firstQuestion(page);
  const before = queryOf(await lessonLinkAddress(page));
  assert.deepEqual(before, { obliquity: "0.5", eccentricity: "3", shift: "20", view: "inside", keys: "z" },
                   "the link gives back the prepared lesson");
  const prompts = await enterEach(page, ["j", "0.5", "3", "20", "j"]);
  assert.match(prompts[1], /Ekliptikschiefe/);
  assert.match(prompts[4], /Innenseite/);
  const screen = await settle(page);
  compareScreens(screen, desktopScreenAfterKeys(["--inside", "--obliquity", "0.5", "--eccentricity", "3",
                                                 "--shift", "20"], "z"),
                 "the prepared lesson after its key z",
                 // A grid line's end on the ground rounds to the next pixel
                 // in the page's wider long double.
                 { strayCells: 2 });
  assert.throws(() => compareScreens(screen, desktopScreenAfterKeys(["--inside", "--obliquity", "0.5",
                                                                     "--eccentricity", "3", "--shift", "20"], " "),
                                     "without the key z"), undefined, "the key z was not carried out");

  // Esc: the questions with the last answers; answered otherwise, the link
  // gives the settings as they now are, the keys of the address kept.
  await page.keyboard.press("Escape");
  await firstQuestion(page);
  await answer(page, "n");
  await question(page);
  const kept = queryOf(await lessonLinkAddress(page, { refuseClipboard: true }));
  assert.deepEqual(kept, { view: "inside", keys: "z" }, "the orbit kept: no factors in the link");
  await answer(page, "n");
  await settle(page);

  // A latitude and the view from outside, in English: the link keeps the
  // language and gives the latitude; the orbit question stays at no.
  await page.goto(`${origin}/?lang=en&lat=-33.9&view=outside`, { waitUntil: "load" });
  await page.waitForSelector("body[data-ready='1']", { timeout: 20000 });
  const first = await firstQuestion(page);
  assert.equal(first.answer, "n");
  await answer(page);
  const view = await firstQuestion(page);
  assert.equal(view.answer, "n", "view=outside: the view question's default is no");
  await page.evaluate(() => navigator.clipboard.writeText(""));
  await page.click("#lesson-link");
  await page.waitForSelector("#lesson-note:not([hidden])", { timeout: 5000 });
  assert.equal(await page.evaluate(() => document.getElementById("lesson-note").textContent),
               "The address is copied.");
  assert.deepEqual(queryOf(await page.evaluate(() => navigator.clipboard.readText())),
                   { lang: "en", lat: "-33.9", view: "outside" });
}

// Values the desktop refuses: the page names them in a box and starts
// without the lesson.
async function lessonRefusedCase(page) {
  const origin = new URL(page.url()).origin;
  const cases = [
    ["?lat=100&obliquity=2", 'lat: "100" liegt nicht zwischen -90 und 90 Grad'],
    ["?keys=zs", 'keys: das Zeichen "s" an Stelle 2 ist keine Taste, die vorbereitet werden kann'],
    ["?keys=a%1B", "keys: das Zeichen"],
    ["?eccentricity=60", "eccentricity: Die Exzentrizität der Erdbahn muss"],
    ["?shift=zwei", 'shift: "zwei" ist keine Zahl (Fehler an Stelle 1)'],
    ["?view=oben&obliquity=2", 'view: "oben" ist weder inside noch outside'],
    ["?lang=en&lat=-91", 'lat: "-91" is not between -90 and 90 degrees'],
  ];
  for (const [query, said] of cases) {
    await page.goto(`${origin}/${query}`, { waitUntil: "load" });
    await page.waitForSelector("body[data-ready='1']", { timeout: 20000 });
    await page.waitForSelector("#error:not([hidden])", { timeout: 10000 });
    const box = await page.evaluate(() => ({
      title: document.getElementById("error-title").textContent,
      message: document.getElementById("error-message").textContent,
    }));
    assert.equal(box.title, query.includes("lang=en") ? "Link not usable" : "Link nicht verwendbar", query);
    assert.ok(box.message.startsWith(said), `${query}: the box says "${box.message}"`);
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.getElementById("error").hidden);
    // Nothing of the lesson taken: the orbit question at no.
    assert.equal((await firstQuestion(page)).answer, "n", `${query}: the plain defaults`);
  }
}

// "o": the orbit's panel in the key help's place, as the desktop draws it. A
// finger put down on the eccentricity's slider and drawn to its left end
// drags it to 0 (no tap, no step): the picture of a start with that factor
// at the same day, as the desktop draws it with the same slider chosen.
async function panelCase(page) {
  await setUp(page);
  await press(page, "Space", 10);
  await page.touchscreen.tap(300, 300);  // the buttons come: the picture in the room above them
  await sleep(300);
  const tapped = await settle(page);
  const size = `${tapped.width}x${tapped.height}`;
  const opened = await press(page, "o");
  // The sliders' grey tracks and their red texts are about as dark: in a
  // few cells that hold both, either may be the darkest ink.
  const Stray = { strayCells: 6 };
  compareScreens(opened, desktopScreen(["--keys", "o"], 11, size), "the panel", Stray);
  // The eccentricity's rows, where the program says its second slider is.
  const rows = await page.evaluate((height) => {
    const ys = [];
    for (let y = 0; y < height; ++y) if (Module._AnalemmaSliderAt(5, y) === 1) ys.push(y);
    return ys;
  }, tapped.height);
  assert.ok(rows.length > 0, "no eccentricity slider on the screen");
  const box = await page.evaluate(() => {
    const r = document.getElementById("screen").getBoundingClientRect();
    return [r.left, r.top];
  });
  const y = box[1] + rows[Math.floor(rows.length / 2)] + 0.5;
  await page.touchscreen.touchStart(box[0] + 100, y);
  await page.touchscreen.touchMove(box[0] + 60, y);
  await page.touchscreen.touchMove(box[0] + 1, y);
  await page.touchscreen.touchEnd();
  await sleep(300);
  const dragged = await settle(page);
  assert.ok(!dragged.rgb.equals(opened.rgb), "the drag changed nothing");
  const down = String.fromCharCode(16);
  compareScreens(dragged, desktopScreen(["--eccentricity", "0", "--keys", "o" + down], 11, size),
                 "the slider drawn to 0", Stray);
  assert.throws(() => compareScreens(dragged, desktopScreen(["--keys", "o" + down], 11, size), "at 1", Stray),
                undefined, "the factor stayed 1");
}

// A slider's change by key draws the pass anew exactly as a start with that
// value draws it at the same day, pixel for pixel in the browser's own
// glyphs (the replay writes each line of the text block once, relying on
// the monospaced glyphs' ink staying inside their cells).
async function panelReplayCase(page) {
  await setUp(page);
  await steps(page, "Space", 8);
  await press(page, "o");
  await press(page, "ArrowDown");
  const before = await settle(page);
  const changed = await press(page, "+");
  assert.ok(!changed.rgb.equals(before.rgb), "the eccentricity's step changed nothing");

  const url = new URL(page.url());
  // The factor as the panel writes it (the text block shows it as given).
  url.search = "?eccentricity=1,1";
  const fresh = await openPage(page.browser(), url.href, PageSizes["panel-replay"]);
  await fresh.waitForSelector("body[data-ready='1']", { timeout: 20000 });
  for (let i = 0; i < 5; ++i) {
    await firstQuestion(fresh);
    await answer(fresh);
  }
  await settle(fresh);
  await steps(fresh, "Space", 8);
  await press(fresh, "o");
  const started = await press(fresh, "ArrowDown");
  assert.equal(`${started.width}x${started.height}`, `${changed.width}x${changed.height}`);
  if (!started.rgb.equals(changed.rgb)) {
    let differ = 0;
    for (let i = 0; i < started.rgb.length; i += 3)
      if (started.rgb[i] !== changed.rgb[i] || started.rgb[i + 1] !== changed.rgb[i + 1] ||
          started.rgb[i + 2] !== changed.rgb[i + 2]) ++differ;
    assert.fail(`the changed pass differs from a start with that factor in ${differ} pixels`);
  }
  await fresh.close();
}

// A bigger window: the screen is laid out and drawn anew for it at once,
// and after Esc the set-up screen too, as the desktop lays out a screen of
// that size.
async function resizeCase(page) {
  await setUp(page);
  await resizePage(page, 1280, 900);
  await sleep(300);
  const redrawn = await settle(page);
  assert.equal(redrawn.width, 1280);
  // The diagrams, headline and key help as the desktop lays them out at that
  // size (the sky and text block as the redrawn step leaves them).
  const Redrawn = [[300, 380, 1279, 899], [300, 400, 600, 600]];
  compareScreens(whitened(whitened(redrawn, Redrawn[0]), Redrawn[1]),
                 whitened(whitened(desktopScreen([], 0, "1280x900"), Redrawn[0]), Redrawn[1]),
                 "redrawn at 1280x900");
  await page.keyboard.press("Escape");
  await answer(page);
  await answer(page);
  const web = await settle(page);
  assert.equal(web.width, 1280);
  const desktop = desktopScreen([], 0, "1280x900");
  // Without the text block and the sky, where the restarting key's step
  // drew; the sky's ground where the desktop has it at this size.
  const TextBlock = [300, 400, 600, 600], SkyBox = [300, 380, 1279, 899];
  compareScreens(whitened(whitened(web, TextBlock), SkyBox), whitened(whitened(desktop, TextBlock), SkyBox),
                 "set-up at 1280x900");
  const ground = pixelAt(desktop, 900, 895);
  const extent = (picture) => {
    let x0 = 1280, x1 = -1, y0 = 900;
    for (let y = 0; y < 900; ++y) for (let x = 0; x < 1280; ++x)
      if (pixelAt(picture, x, y) === ground) { x0 = Math.min(x0, x); x1 = Math.max(x1, x); y0 = Math.min(y0, y); }
    return [x0, x1, y0];
  };
  const [a, b] = [extent(web), extent(desktop)];
  assert.ok(a.every((v, i) => Math.abs(v - b[i]) <= 2), `the ground spans ${a}, on the desktop ${b}`);
}

// A screen of twice the density: the picture is laid out for the window's
// CSS size and drawn in the screen's own pixels, each of the program's
// pixels two by two of them: in blocks of two the desktop's screen of the
// window's CSS size. The browser's zoom (125 %: fewer CSS pixels, more
// device pixels to each) makes the picture larger on the screen.
async function densityCase(page) {
  await setUp(page);
  const web = await canvasPixels(page);
  assert.deepEqual([web.width, web.height], [2 * 1440, 2 * 900]);
  assert.deepEqual(await cssBox(page, "#screen"), [0, 0, 1440, 900]);
  compareScreens(everyOther(web, 2), desktopScreen([], 0, "1440x900"), "set-up at twice the density, in blocks of two",
                 { strayCells: 100 });
  const before = headlineHeight(web, await page.evaluate(() => AnalemmaPage.canvasShown.ratio));
  await resizePage(page, 1152, 720, 2.5);
  await sleep(300);
  const zoomed = await settle(page);
  const shown = await page.evaluate(() => AnalemmaPage.canvasShown);
  assert.deepEqual([shown.logicalWidth, shown.logicalHeight], [1152, 720], "the screen at 125 %");
  assert.deepEqual([zoomed.width, zoomed.height], [2880, 1800]);
  const after = headlineHeight(zoomed, shown.ratio);
  // In the screen's own pixels the headline grows with the zoom.
  assert.ok(after > 1.1 * before, `the headline is ${after} device pixels high at 125 %, ${before} at 100 %`);
}

// The picture's program pixels: every k-th device pixel across and down.
function everyOther(picture, k) {
  const width = Math.floor(picture.width / k), height = Math.floor(picture.height / k);
  const rgb = Buffer.alloc(3 * width * height);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) picture.rgb.copy(rgb, 3 * (y * width + x), 3 * (y * k * picture.width + x * k),
                                                     3 * (y * k * picture.width + x * k) + 3);
  return { width, height, rgb };
}

// The headline's height in the canvas's pixels: the rows with black ink
// above the year diagram (which begins 50 of the program's pixels down).
function headlineHeight(picture, ratio) {
  let top = -1, bottom = -1;
  for (let y = 0; y < Math.floor(50 * ratio); ++y) {
    let ink = false;
    for (let x = 0; x < picture.width && !ink; ++x) {
      const c = pixelAt(picture, x, y);
      ink = (c >> 16) < 90 && ((c >> 8) & 0xFF) < 90 && (c & 0xFF) < 90;
    }
    if (ink) {
      if (top < 0) top = y;
      bottom = y;
    }
  }
  assert.ok(top >= 0, "no headline");
  return bottom - top + 1;
}

// An element's box in CSS pixels: [left, top, width, height], rounded to a
// hundredth.
async function cssBox(page, selector) {
  return page.evaluate((selector) => {
    const box = document.querySelector(selector).getBoundingClientRect();
    return [box.left, box.top, box.width, box.height].map((v) => Math.round(100 * v) / 100);
  }, selector);
}

// The canvas against the program's framebuffer, pixel for pixel: how many
// differ, and the first of them.
async function canvasAgainstFramebuffer(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    const fb = AnalemmaPage.framebuffer, pixels = fb.pixels();
    let differing = 0, first = "";
    for (let y = 0; y < canvas.height; ++y)
      for (let x = 0; x < canvas.width; ++x) {
        const p = pixels[y * fb.width + x], i = 4 * (y * canvas.width + x);
        if (data[i] !== ((p >>> 16) & 0xFF) || data[i + 1] !== ((p >>> 8) & 0xFF) || data[i + 2] !== (p & 0xFF)) {
          if (differing++ === 0) first = `${x},${y}: canvas ${data[i]},${data[i + 1]},${data[i + 2]}, framebuffer ${(p >>> 16) & 0xFF},${(p >>> 8) & 0xFF},${p & 0xFF}`;
        }
      }
    return { differing, first, size: `${canvas.width}x${canvas.height}` };
  });
}

// The canvas takes from each step only the tiles that changed: it is the
// framebuffer, pixel for pixel, at any moment of a fast run with every
// drawing on (the sky cleared and drawn anew each step), at twice the
// density, paused, and after the window's size and density changed.
async function uploadCase(page) {
  await setUp(page);
  await press(page, "ArrowRight", 8);  // the shortest wait, 1 ms
  await press(page, "z");
  await press(page, "a");
  const same = async (what) => {
    const d = await canvasAgainstFramebuffer(page);
    assert.equal(d.differing, 0, `${what}: ${d.differing} pixels of the ${d.size} canvas are not the framebuffer's, first ${d.first}`);
  };
  await page.keyboard.press("e");  // the continuous run
  for (let i = 0; i < 6; ++i) {
    await sleep(200);
    await same(`running at ratio 2, look ${i + 1}`);
  }
  await page.keyboard.press("p");
  await settle(page);
  await same("paused at ratio 2");
  await resizePage(page, 1366, 768, 1);
  await page.waitForFunction(() => AnalemmaPage.canvasShown.ratio === 1, { timeout: 10000 });
  await settle(page);
  await same("paused at 1366 x 768, ratio 1");
  await page.keyboard.press("x");  // the run goes on
  for (let i = 0; i < 4; ++i) {
    await sleep(200);
    await same(`running at ratio 1, look ${i + 1}`);
  }
}

// The devices a school has, each with its page: the laptop and other
// windows of ratio 1, a screen of ratio 2, a tablet and a phone (by touch),
// a large monitor. On every one the picture is the program's screen of at
// least the smallest layout (1024 x 720),
// drawn sharp in the device's own pixels (a canvas pixel a device pixel),
// whole in the window, beside the touch buttons' band; its headline as high
// in CSS pixels as on the laptop (on the large monitor the reference
// screen's picture twice as large; on the phone the smallest layout fitted
// to the window: in landscape with as many device pixels as the laptop's);
// the question dialog over no text of the title page.
const Devices = [
  { name: "laptop 1366x768", width: 1366, height: 768, scale: 1, headline: 1 },
  { name: "laptop 1366x768, English", width: 1366, height: 768, scale: 1, headline: 1, query: "?lang=en" },
  { name: "window 1280x720", width: 1280, height: 720, scale: 1, headline: 1 },
  { name: "window 1280x800, English", width: 1280, height: 800, scale: 1, headline: 1, query: "?lang=en" },
  { name: "window 1024x768", width: 1024, height: 768, scale: 1, headline: 1 },
  { name: "screen 1440x900, ratio 2", width: 1440, height: 900, scale: 2, headline: 1 },
  { name: "tablet 1024x768, ratio 2", width: 1024, height: 768, scale: 2, touch: true, headline: 1 },
  { name: "tablet 1024x768, ratio 2, English", width: 1024, height: 768, scale: 2, touch: true, headline: 1,
    query: "?lang=en" },
  { name: "phone 390x844, ratio 3", width: 390, height: 844, scale: 3, touch: true },
  { name: "phone 844x390, ratio 3 (landscape)", width: 844, height: 390, scale: 3, touch: true, landscape: true },
  { name: "monitor 3840x2160", width: 3840, height: 2160, scale: 1, headline: 2 },
];

async function devicesCase(first) {
  const base = first.url().split("?")[0];
  let laptop = null;  // the laptop's headline, CSS pixels
  // Firefox over WebDriver BiDi has no touch screen to emulate: the
  // devices without touch there.
  const devices = browserName() === "firefox" ? Devices.filter((d) => !d.touch) : Devices;
  for (const d of devices) {
    const page = await openPage(first.browser(), base + (d.query || ""), d);
    await page.waitForSelector("body[data-ready='1']", { timeout: 20000 });
    await firstQuestion(page);
    await sleep(200);
    await dialogOverNoText(page, `${d.name}, title page`);
    await answer(page);
    await answer(page);
    await settle(page);
    if (d.touch) {
      await page.touchscreen.tap(5, 5);
      await page.waitForFunction(() => !document.getElementById("touch").hidden, { timeout: 5000 });
      await sleep(300);
      await settle(page);
      await touchButtonsCoverNothing(page, d.name);
    }
    const picture = await canvasPixels(page);
    const shown = await page.evaluate(() => AnalemmaPage.canvasShown);
    const [left, top, cssWidth, cssHeight] = await cssBox(page, "#screen");
    const what = `${d.name}: `;
    // Sharp: one canvas pixel to a device pixel; the program's screen at
    // least the smallest layout.
    assert.ok(Math.abs(picture.width - cssWidth * d.scale) < 1.01 && Math.abs(picture.height - cssHeight * d.scale) < 1.01,
              `${what}the canvas has ${picture.width}x${picture.height} pixels on ${cssWidth}x${cssHeight} CSS pixels`);
    assert.ok(shown.logicalWidth >= 1024 && shown.logicalHeight >= 720, `${what}a screen of ${shown.logicalWidth}x${shown.logicalHeight}`);
    // Whole in the window, beside the band; the sky's ground on its bottom row.
    const band = await page.evaluate(() => {
      const bar = document.getElementById("touch");
      return bar.hidden ? null : bar.getBoundingClientRect().toJSON();
    });
    const free = band ? (band.top > 0 ? [d.width, band.top] : [band.left, d.height]) : [d.width, d.height];
    assert.ok(left >= 0 && top >= 0 && left + cssWidth <= free[0] + 0.01 && top + cssHeight <= free[1] + 0.01,
              `${what}the canvas at ${left},${top} ${cssWidth}x${cssHeight} leaves the window or lies under the band`);
    let ground = 0;
    for (let x = 0; x < picture.width; ++x) if (pixelAt(picture, x, picture.height - 1) === 0x24FC24) ++ground;
    assert.ok(ground > 0.1 * picture.width, `${what}the ground of the sky is cut off`);
    const headline = headlineHeight(picture, shown.ratio) * cssHeight / picture.height;
    console.log(`${d.name}: screen ${shown.logicalWidth}x${shown.logicalHeight} at ratio ${shown.ratio.toFixed(3)}, ` +
                `canvas ${picture.width}x${picture.height} on ${cssWidth}x${cssHeight} CSS px, ` +
                `band ${band ? `${band.width}x${band.height} at ${band.left},${band.top}` : "none"}, ` +
                `headline ${headline.toFixed(1)} CSS px`);
    if (!laptop) laptop = headline;
    if (d.headline) {
      assert.ok(Math.abs(headline / (d.headline * laptop) - 1) <= 0.15,
                `${what}the headline is ${headline.toFixed(1)} CSS px high, on the laptop ${laptop.toFixed(1)}`);
    } else if (d.landscape) {
      assert.ok(headline * d.scale >= laptop, `${what}the headline has ${(headline * d.scale).toFixed(1)} device pixels, ` +
                `the laptop's ${laptop.toFixed(1)}`);
    } else {
      assert.ok(cssWidth >= d.width - 1, `${what}the smallest layout does not fill the phone's width`);
    }
    assert.deepEqual(page.problems, [], `${what}the page reported errors`);
    await page.close();
  }
}

// The canvas's pixels under the element's box, in CSS pixels of the window.
async function inkUnder(page, picture, selector) {
  const [bl, bt, bw, bh] = await cssBox(page, selector);
  const [cl, ct, cw, ch] = await cssBox(page, "#screen");
  const kx = picture.width / cw, ky = picture.height / ch;
  const x0 = Math.max(0, Math.floor((bl - cl) * kx)), x1 = Math.min(picture.width - 1, Math.ceil((bl + bw - cl) * kx) - 1);
  const y0 = Math.max(0, Math.floor((bt - ct) * ky)), y1 = Math.min(picture.height - 1, Math.ceil((bt + bh - ct) * ky) - 1);
  return x1 < x0 || y1 < y0 ? 0 : inkIn(picture, [x0, y0, x1, y1]);
}

// The open question's dialog lies where the canvas is white, and wholly in
// the window.
async function dialogOverNoText(page, what) {
  const picture = await canvasPixels(page);
  const [left, top, width, height] = await cssBox(page, "#ask .box");
  const inner = await page.evaluate(() => [innerWidth, innerHeight]);
  assert.ok(left >= 0 && top >= 0 && left + width <= inner[0] + 0.01 && top + height <= inner[1] + 0.01,
            `${what}: the dialog at ${left},${top} ${width}x${height} leaves the window`);
  const ink = await inkUnder(page, picture, "#ask .box");
  assert.equal(ink, 0, `${what}: the dialog covers ${ink} pixels of ink`);
}

// The touch buttons (shown after a touch, during the run) lie in their own
// band beside the picture, each at least 44 CSS pixels; a question hides
// them; their own button hides them, the picture takes the whole window
// again, and the button that brings them back covers no ink.
async function touchButtonsCoverNothing(page, what) {
  const buttons = await page.evaluate(() => Array.from(document.querySelectorAll("#touch button"))
    .map((b) => { const r = b.getBoundingClientRect(); return [r.width, r.height]; }));
  assert.ok(buttons.length >= 16 && buttons.every(([w, h]) => w >= 44 && h >= 44), `${what}: buttons below 44 CSS px: ${buttons}`);
  // The band across the foot or at the right; the picture beside it, laid
  // out in the rest of the window: as wide or as high as that.
  const [bandLeft, bandTop] = await cssBox(page, "#touch");
  const [left, top, width, height] = await cssBox(page, "#screen");
  const inner = await page.evaluate(() => [innerWidth, innerHeight]);
  const room = bandTop > 0 ? [inner[0], bandTop] : [bandLeft, inner[1]];
  assert.ok(left + width <= room[0] + 0.01 && top + height <= room[1] + 0.01,
            `${what}: the picture reaches under the touch buttons`);
  assert.ok(Math.abs(width - room[0]) < 1 || Math.abs(height - room[1]) < 1,
            `${what}: the picture of ${width}x${height} CSS px fills neither way the room of ${room} the band leaves`);
  await page.keyboard.press("Escape");
  await question(page);
  await sleep(100);
  assert.ok(await page.evaluate(() => document.getElementById("touch").hidden && document.getElementById("touch-show").hidden),
            `${what}: touch buttons over the question`);
  await answer(page);
  await answer(page);
  await page.waitForFunction(() => !document.getElementById("touch").hidden, { timeout: 5000 });
  await sleep(300);
  await page.tap("#touch-hide");
  await sleep(300);
  const whole = await settle(page);
  assert.ok(await page.evaluate(() => document.getElementById("touch").hidden), `${what}: the buttons stay`);
  // Laid out for the whole window: as wide or as high as it.
  const [, , wholeWidth, wholeHeight] = await cssBox(page, "#screen");
  assert.ok(Math.abs(wholeWidth - inner[0]) < 1 || Math.abs(wholeHeight - inner[1]) < 1,
            `${what}: the picture is ${wholeWidth}x${wholeHeight} CSS px in a window of ${inner}`);
  const [sw, sh] = (await cssBox(page, "#touch-show")).slice(2);
  assert.ok(sw >= 44 && sh >= 44, `${what}: the show button is ${sw}x${sh}`);
  assert.equal(await inkUnder(page, whole, "#touch-show"), 0, `${what}: the show button covers ink`);
  await page.tap("#touch-show");
  await page.waitForFunction(() => !document.getElementById("touch").hidden, { timeout: 5000 });
  await sleep(300);
}

// A window grown mid-run from 1366x768 to 1920x1080, its screen with it (a
// laptop's window moved to a projector): the whole picture at the new size,
// as a page started at that size draws it.
async function growCase(page) {
  // Firefox's screen stays the 1920 x 1080 it was started with: only the
  // window grows there.
  const screenOf = (width, height) => page.cdp ? page.cdp.send("Emulation.setDeviceMetricsOverride", {
    width, height, deviceScaleFactor: 1, mobile: false, screenWidth: width, screenHeight: height })
    : resizePage(page, width, height);
  await screenOf(1366, 768);
  await page.reload({ waitUntil: "load" });
  await page.waitForSelector("body[data-ready='1']", { timeout: 20000 });
  await setUp(page);
  await press(page, "Space", 3);
  await screenOf(1920, 1080);
  await sleep(300);
  const grown = await settle(page);
  assert.deepEqual([grown.width, grown.height], [1920, 1080]);
  assert.ok(inkIn(grown, [1400, 0, 1919, 379]) > 500, "the right part of the grown window is white");
  // The same start and steps in a page opened at that size.
  const fresh = await openPage(page.browser(), page.url(), { width: 1920, height: 1080 });
  await fresh.waitForSelector("body[data-ready='1']", { timeout: 20000 });
  await setUp(fresh);
  const started = await press(fresh, "Space", 3);
  compareScreens(grown, started, "grown to 1920x1080, against a start at that size");
  // Esc with the answers: the same set-up screen in both (each page worked
  // in front, as a user works it).
  const restart = async (p) => {
    await p.bringToFront();
    await p.keyboard.press("Escape");
    await answer(p);
    await answer(p);
    return settle(p);
  };
  const b = await restart(fresh);
  const a = await restart(page);
  assert.ok(sameBox(a, b, [0, 0, 1919, 1079]), "the grown window's set-up differs from a fresh start's");
  // And the desktop's at that size, but for the text block and the sky,
  // where the restarting key made its step.
  const TextBlock = [300, 400, 700, 700], SkyBox = [300, 380, 1919, 1079];
  const without = (picture) => whitened(whitened(picture, TextBlock), SkyBox);
  compareScreens(without(a), without(desktopScreen([], 0, "1920x1080")), "set-up after growing, against the desktop's");
}

// ?months=1: the run starts with the months on, as the desktop's --months
// draws them; the months' button takes them off again, and the picture is
// the one without them.
async function monthsCase(page) {
  await setUp(page);
  await press(page, "ArrowRight", 8);  // the shortest wait, 1 ms
  await press(page, "a");
  const keys = "a" + " ".repeat(30);
  const shown = await press(page, "Space", 30);
  compareScreens(shown, desktopScreen(["--months", "--keys", keys], 8), "with the months");
  assert.throws(() => compareScreens(shown, desktopScreen(["--keys", keys], 8), "without"), undefined,
                "the months are not drawn");
  await page.evaluate(() => { document.getElementById("touch").hidden = false; });
  await page.click("#touch button[data-key='m']");
  compareScreens(await settle(page), desktopScreen(["--keys", keys + " "], 8), "the months taken off");
}

// Half a year with the equation of time and the analemma: the picture for
// the README (written when OUT_DIR is given).
async function halfYearCase(page) {
  await setUp(page);
  await press(page, "ArrowRight", 8);  // the shortest wait, 1 ms
  await press(page, "z");
  await press(page, "a");
  await press(page, "Space", 51);  // 61 steps of three days in all
  const folder = outDir || tempDir("analemma-shot-");
  fs.mkdirSync(folder, { recursive: true });
  const file = path.join(folder, "web-half-year.png");
  await page.screenshot({ path: file });
  const picture = filePixels(file);
  assert.equal(picture.width, Width);
  console.log(`screenshot: ${file}`);
}

// The keys stay with the open dialog wherever the user clicked: a click
// beside the question, then a typed answer and Enter answer it; Tab and
// Shift+Tab go round inside it; the closing screen takes Enter after a
// click beside it too.
async function focusCase(page) {
  await firstQuestion(page);
  const inDialog = () => page.evaluate(() => {
    const open = ["ask", "ended"].map((id) => document.getElementById(id)).find((e) => !e.hidden);
    return open.querySelector(".box").contains(document.activeElement);
  });
  await page.mouse.click(8, 8);  // beside the dialog, on the picture
  await page.keyboard.type("j");
  await answer(page);
  assert.match(await question(page), /Ekliptikschiefe/, "the answer typed after a click went elsewhere");
  await page.mouse.click(Width - 8, Height - 8);
  for (const shift of [false, true]) {
    if (shift) await page.keyboard.down("Shift");
    for (let i = 0; i < 7; ++i) {
      await page.keyboard.press("Tab");
      assert.ok(await inDialog(), `${shift ? "Shift+" : ""}Tab number ${i + 1} leaves the dialog`);
    }
    if (shift) await page.keyboard.up("Shift");
  }
  // The focus taken away altogether: Enter still answers.
  await page.evaluate(() => document.activeElement.blur());
  await answer(page);
  assert.match(await question(page), /Exzentrizität/, "Enter without the focus in the dialog went elsewhere");
  await page.mouse.click(8, 8);
  await page.keyboard.press("Escape");  // ends the program
  await page.waitForSelector("#ended:not([hidden])", { timeout: 10000 });
  await page.mouse.click(8, 8);
  // Its button and its two links, round to the button again.
  for (let i = 0; i < 3; ++i) {
    await page.keyboard.press("Tab");
    assert.ok(await inDialog(), "Tab leaves the closing screen");
  }
  await page.mouse.click(Width - 8, 8);
  await Promise.all([page.waitForNavigation({ timeout: 10000 }), page.keyboard.press("Enter")]);
  await firstQuestion(page);
}

// During the run the browser keeps its own keys (with Ctrl, Alt or Meta, the
// function keys, Tab): none makes a step; a plain key and Shift with a
// letter do.
async function browserKeysCase(page) {
  await setUp(page);
  const DateBox = [300, 360, 560, 390];
  const stepOf = async (keys) => {
    const before = await canvasPixels(page);
    for (const key of keys) {
      const parts = key.split("+");
      for (const p of parts.slice(0, -1)) await page.keyboard.down(p);
      await page.keyboard.press(parts[parts.length - 1]);
      for (const p of parts.slice(0, -1).reverse()) await page.keyboard.up(p);
    }
    return !sameBox(before, await settle(page), DateBox);
  };
  for (const key of ["Control+f", "F5", "Tab", "Alt+ArrowLeft", "Control+Equal", "F11", "Meta+l"])
    assert.ok(!(await stepOf([key])), `${key} makes a step`);
  assert.ok(await stepOf(["x"]), "a plain key makes no step");
  assert.ok(await stepOf(["Shift+KeyX"]), "Shift+X makes no step");
}

// A held "s" saves one picture, and the numbers go on after a reload.
async function pictureNumbersCase(page) {
  await setUp(page);
  await page.keyboard.press("s");
  await waitForDownload(page, "analemma01.bmp");
  await settle(page);
  for (let i = 0; i < 6; ++i) await page.keyboard.down("s");  // the first press, then its repeats
  await page.keyboard.up("s");
  await waitForDownload(page, "analemma02.bmp");
  await settle(page);
  assert.deepEqual(await page.evaluate(() => AnalemmaPage.downloads),
                   ["analemma01.bmp", "analemma02.bmp"], "a held \"s\" saves more than once");
  await page.reload({ waitUntil: "load" });
  await page.waitForSelector("body[data-ready='1']", { timeout: 20000 });
  await setUp(page);
  await page.keyboard.press("s");
  await waitForDownload(page, "analemma03.bmp");
  assert.deepEqual(await page.evaluate(() => AnalemmaPage.downloads), ["analemma03.bmp"]);
}

// The accessibility tree: the question is a dialog named by its caption,
// the canvas an image named and described, its description the title page
// first and then the step's numbers, new at each step; the page's title
// says the phase, up to the closing screen.
async function accessibilityCase(page) {
  await firstQuestion(page);
  const tree = async () => {
    const nodes = (await page.cdp.send("Accessibility.getFullAXTree")).nodes;
    const value = (n, what) => (n[what] && n[what].value) || "";
    return nodes.filter((n) => !n.ignored).map((n) => ({
      role: value(n, "role"), name: value(n, "name"), description: value(n, "description") }));
  };
  const canvasNode = async () => {
    const found = (await tree()).filter((n) => n.role === "image" || n.role === "img");
    assert.equal(found.length, 1, `images in the tree: ${JSON.stringify(found)}`);
    return found[0];
  };
  const title = () => page.evaluate(() => document.title);
  await page.waitForFunction(() => /Titelseite/.test(document.getElementById("screen-text").textContent));
  assert.deepEqual((await tree()).filter((n) => n.role === "dialog").map((n) => n.name), ["Eingabe"]);
  assert.deepEqual(await canvasNode(), { role: (await canvasNode()).role, name: "Bild des Programms Analemma",
                                         description: "Titelseite mit der Beschreibung des Programms" });
  assert.equal(await title(), "analemma: Eingabe der Parameter");
  await answer(page);
  await answer(page);
  await settle(page);
  const described = async () => {
    await sleep(250);
    return (await canvasNode()).description;
  };
  assert.equal(await described(),
               "Jahresdiagramm der Zeitgleichung, Analemma und Mittagshimmel vor dem ersten Zeitschritt");
  assert.deepEqual((await tree()).filter((n) => n.role === "dialog"), []);
  const running = await title();
  assert.equal(running, "analemma");
  await press(page, "Space");
  const first = await described();
  assert.match(first, /^Jahresdiagramm .*Datum: \d+\. ?\d+\., Deklination: -2\d\.\d°, Zeitgleichung: -?\d+\.\d\d min$/);
  await press(page, "Space");
  const second = await described();
  assert.notEqual(second.replace(/Datum: [^,]*/, ""), first.replace(/Datum: [^,]*/, ""),
                  "the declination and equation of time stay those of the first step");
  assert.notEqual(second, first, "the date stays that of the first step");
  await page.keyboard.press("p");
  await page.waitForFunction((t) => document.title !== t, { timeout: 5000 }, running);
  assert.equal(await title(), "analemma: Pausenanfang");
  await press(page, "Space");
  await page.keyboard.press("Escape");
  await question(page);
  await page.keyboard.press("Escape");
  await page.waitForSelector("#ended:not([hidden])", { timeout: 10000 });
  assert.equal(await title(), "Analemma: Das Programm ist beendet.");
  assert.deepEqual((await tree()).filter((n) => n.role === "dialog").map((n) => n.name), ["Analemma"]);
}

// Milliseconds per time step: the median of five batches of 200 steps, as
// the desktop's bench takes the median of five repetitions (one batch can
// differ from the next by half on a busy machine).
async function timeStepMs(page) {
  await page.evaluate(() => AnalemmaPage.benchTimeStep(20));
  const batches = [];
  for (let i = 0; i < 5; ++i) batches.push(await page.evaluate(() => AnalemmaPage.benchTimeStep(200)));
  return median(batches);
}

// The page's speed: one time step with every drawing on at 1920 x 1080 (the
// desktop's bench/timestep.cpp does the same), printed, not asserted.
async function speedCase(page) {
  await firstQuestion(page);
  const ms = await timeStepMs(page);
  const size = await page.evaluate(() => [innerWidth, innerHeight].join("x"));
  console.log(`one time step, every drawing on, ${size}: ${ms.toFixed(3)} ms`);
  // One change of the orbit panel's eccentricity slider to the new picture
  // of the whole pass (bench/orbitpanel.cpp on the desktop).
  for (const withPartsAndMonths of [true, false]) {
    await page.evaluate((w) => AnalemmaPage.benchSliderChange(2, w), withPartsAndMonths);
    const change = await page.evaluate((w) => AnalemmaPage.benchSliderChange(20, w), withPartsAndMonths);
    assert.ok(change >= 0, "the model refused the slider's value");
    console.log(`one slider change to the whole pass, every drawing on${withPartsAndMonths ? "" : " but the parts and the months"}, ${size}: ${change.toFixed(3)} ms`);
  }
  // A screen of 1440 x 900 CSS pixels at twice the density: that picture
  // in four times the pixels (the desktop's bench_screens has the step at
  // that size at a ratio of 1).
  await resizePage(page, 1440, 900, 2);
  await page.waitForFunction(() => AnalemmaPage.canvasShown.ratio === 2, { timeout: 10000 });
  const dense = await timeStepMs(page);
  console.log(`one time step, every drawing on, 1440x900 at ratio 2: ${dense.toFixed(3)} ms`);
  await oneFileSpeed(page.browser());
}

// The one-file page opened from the file system to its first question,
// five times (each in a fresh page): the times and their median.
async function oneFileSpeed(browser) {
  const times = [];
  for (let i = 0; i < 5; ++i) {
    const { page, ms } = await oneFilePageTime(browser);
    times.push(Math.round(ms));
    await page.close();
  }
  console.log(`one-file page from file:// to the first question: median ${median(times)} ms (${times.join(", ")} ms)`);
}

// The page at rest: the share of a core its main thread is busy (the
// DevTools performance metrics' task time) over 10 s with a question open,
// while single steps wait for a key, and paused; printed, not asserted.
async function idleCase(page) {
  await page.cdp.send("Performance.enable");
  const metrics = async () => {
    const list = (await page.cdp.send("Performance.getMetrics")).metrics;
    const value = (name) => list.find((m) => m.name === name).value;
    return { task: value("TaskDuration"), at: value("Timestamp") };
  };
  const measure = async (what) => {
    await sleep(2000);  // the test's own look at the canvas done with
    const a = await metrics();
    await sleep(10000);
    const b = await metrics();
    const share = (100 * (b.task - a.task)) / (b.at - a.at);
    console.log(`page idle, ${what}: ${share.toFixed(2)} % of a core over ${(b.at - a.at).toFixed(1)} s`);
  };
  await firstQuestion(page);
  await measure("a question open");
  await answer(page);
  await answer(page);
  await settle(page);
  await measure("single steps waiting for a key");
  await page.keyboard.press("p");
  await settle(page);
  await measure("paused");
}

// The page's start: from opening the page to its first question, the first
// time in a fresh browser and on reloads, printed, not asserted. One first
// open is one sample of a figure that varies by tens of milliseconds from
// browser to browser: five fresh browsers (the first the one given), each
// opening the page and reloading it four times. In Firefox the figures hold
// the driver's own recording of the page's requests (puppeteer's session
// follows the whole network: Firefox's parent process collects each
// request's headers and cookies and a copy of its body), some 30-50 ms of a
// first open on this machine.
//
// Then the page's first visit in a browser that has already shown a page of
// another site (a start page on 127.0.0.2, a site and so a process of its
// own), five fresh browsers again: a browser's first navigation after its
// start keeps its own main process busy (Firefox: its window's reactions to
// the new address, some 50-80 ms), and every request of the page waits for
// that process.
const StartRounds = 5;
const ReloadsPerRound = 4;
const OtherSiteSettle = 1000;  // ms the browser is left on the other site
async function startCase(browser) {
  const { server, url } = await serveSite(siteDir);
  const otherDir = tempDir("analemma-other-site-");
  // A page with an icon of its own: no request for a missing /favicon.ico.
  fs.writeFileSync(path.join(otherDir, "index.html"),
                   '<!DOCTYPE html><title>Start</title><link rel="icon" href="data:,"><p>Start</p>\n');
  const other = await serveSite(otherDir, 0, "127.0.0.2");
  const load = os.loadavg()[0];
  const firsts = [], reloads = [], afterOther = [];
  const started = async (page) => {
    await firstQuestion(page);
    return Math.round(await page.evaluate(() => AnalemmaPage.started));
  };
  try {
    for (let round = 0; round < StartRounds; ++round) {
      const fresh = round === 0 ? browser : await launchBrowser();
      try {
        const page = await openPage(fresh, url, { width: Width, height: Height });
        for (let i = 0; i <= ReloadsPerRound; ++i) {
          if (i > 0) await page.reload({ waitUntil: "load" });
          (i === 0 ? firsts : reloads).push(await started(page));
        }
        assert.deepEqual(page.problems, [], "the page reported errors");
      } finally {
        if (fresh !== browser) await closeBrowser(fresh);
      }
    }
    for (let round = 0; round < StartRounds; ++round) {
      const fresh = await launchBrowser();
      try {
        const page = await openPage(fresh, other.url, { width: Width, height: Height });
        await sleep(OtherSiteSettle);
        await page.goto(url, { waitUntil: "load" });
        afterOther.push(await started(page));
        assert.deepEqual(page.problems, [], "the page reported errors");
      } finally {
        await closeBrowser(fresh);
      }
    }
  } finally {
    server.close();
    other.server.close();
    fs.rmSync(otherDir, { recursive: true, force: true });
  }
  const range = (list) => `${Math.min(...list)} to ${Math.max(...list)} ms`;
  console.log(`${browserName()}: page opened to the first question: first open in a fresh browser median ` +
              `${median(firsts)} ms (${firsts.join(", ")} ms), reloaded median ${median(reloads)} ms ` +
              `(${range(reloads)}); first open after another site in a fresh browser median ` +
              `${median(afterOther)} ms (${afterOther.join(", ")} ms); the machine's load average ` +
              `${load.toFixed(1)} before, ${os.loadavg()[0].toFixed(1)} after`);
}

// ---------------------------------------------------------------------------

const Cases = {
  csv: csvCase, title: titleCase, setup: setupCase, keys: keysCase, "run-pause": runPauseCase,
  save: saveCase, restart: restartCase, error: errorCase, touch: touchCase, resize: resizeCase,
  density: densityCase, devices: devicesCase, grow: growCase, english: englishCase, languages: languagesCase,
  "half-year": halfYearCase, speed: speedCase, "slow-keys": slowKeysCase, parts: partsCase, months: monthsCase,
  panel: panelCase, "panel-replay": panelReplayCase,
  focus: focusCase, "browser-keys": browserKeysCase, "picture-numbers": pictureNumbersCase,
  accessibility: accessibilityCase, idle: idleCase, upload: uploadCase,
  lesson: lessonCase, "lesson-refused": lessonRefusedCase,
};
const PageSizes = {
  speed: { width: 1920, height: 1080 },
  "panel-replay": { width: 1920, height: 1080 },
  touch: { width: Width, height: Height, touch: true },
  parts: { width: Width, height: Height, touch: true },
  panel: { width: Width, height: Height, touch: true },
  density: { width: 1440, height: 900, scale: 2 },
  upload: { width: 1440, height: 900, scale: 2 },
};
const PageQueries = { english: "?lang=en", parts: "?parts=1", months: "?months=1", lesson: LessonQuery };
// Cases that serve a site of their own.
const SiteCases = { "load-failure": loadFailureCase, loading: loadingCase, "one-file": oneFileCase,
                    offline: offlineCase, start: startCase };

async function main() {
  if (SiteCases[caseName]) {
    const browser = await launchBrowser();
    try {
      await SiteCases[caseName](browser);
    } finally {
      await closeBrowser(browser);
    }
    return;
  }
  const run = Cases[caseName];
  if (!run) {
    throw new Error(`unknown case ${caseName}; known: ${Object.keys(Cases).concat(Object.keys(SiteCases)).join(", ")}`);
  }
  const { server, url } = await serveSite(siteDir);
  const browser = await launchBrowser();
  try {
    const page = await openPage(browser, url + (PageQueries[caseName] || ""),
                                PageSizes[caseName] || { width: Width, height: Height });
    await page.waitForSelector("body[data-ready='1']", { timeout: 20000 });
    await run(page);
    assert.deepEqual(page.problems, [], "the page reported errors");
  } finally {
    await closeBrowser(browser);
    server.close();
  }
}

main().then(
  () => console.log(`${caseName}: passed`),
  (error) => {
    console.error(`${caseName}: FAILED\n${error.stack || error}`);
    process.exit(1);
  });
