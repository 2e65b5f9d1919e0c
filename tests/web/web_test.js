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
    assert.equal(cells.length, 12, `twelve cells: ${line}`);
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

// The canvas's pixels as RGB bytes.
async function canvasPixels(page) {
  const [width, height, base64] = await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let text = "";
    for (let i = 0; i < data.length; i += 4) {
      text += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
    }
    return [canvas.width, canvas.height, btoa(text)];
  });
  return { width, height, rgb: Buffer.from(base64, "base64") };
}

// A picture file's pixels as RGB bytes, through ImageMagick.
function filePixels(file) {
  const size = execFileSync("identify", ["-format", "%w %h", file], { encoding: "utf8" }).split(" ").map(Number);
  const rgb = execFileSync("convert", [file, "-depth", "8", "rgb:-"], { maxBuffer: 1 << 28 });
  return { width: size[0], height: size[1], rgb };
}

// The desktop's screen at the page's size after the start with the orbit
// kept and the sphere seen from inside: the set-up screen (no steps) or the
// screen after steps, with the drawings the options choose.
const RendererRuntime = tempDir("analemma-runtime-");
function desktopScreen(options, steps, size = `${Width}x${Height}`) {
  const file = path.join(tempDir("analemma-desktop-"), "screen.png");
  const args = ["--size", size, "--inside", ...options];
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
function compareScreens(web, desktop, what) {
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
  for (let cy = 0; cy < h; cy += Cell) {
    for (let cx = 0; cx < w; cx += Cell) {
      const d = inkOf(desktop, cx, cy), p = inkOf(web, cx, cy);
      if (d.pixels < 8) continue;  // a few pixels of antialiasing at most
      assert.ok(p.pixels >= d.pixels / 4, `${what}: the cell at (${cx}, ${cy}) has ${p.pixels} pixels of ink, the desktop ${d.pixels}`);
      assert.ok(near(p.darkest, d.darkest),
                `${what}: the ink of the cell at (${cx}, ${cy}) is ${hex(p.darkest)}, on the desktop ${hex(d.darkest)}`);
    }
  }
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
                           "True solar day", "Dots", "Sky", "Sun 30 d earlier", "Parts", "Months", "Save", "New answers"]);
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

// A font that does not load stops the page before the program's texts are
// there: the crash message in both languages at once, with its OK button.
// Runs on a copy of the site without that font, served on its own.
async function loadFailureCase(browser) {
  const site = tempDir("analemma-site-");
  fs.cpSync(siteDir, site, { recursive: true });
  fs.rmSync(path.join(site, "LiberationSans-Bold.ttf"));
  const { server, url } = await serveSite(site);
  try {
    const page = await openPage(browser, url, { width: Width, height: Height, browserLanguages: ["en-GB"] });
    await page.waitForSelector("#error:not([hidden])", { timeout: 20000 });
    const box = await page.evaluate(() => ["error-title", "error-message", "error-ok"]
      .map((id) => document.getElementById(id).textContent));
    assert.equal(box[0], "Programmfehler / Program error");
    assert.match(box[1], /^Das Programm ist mit einem Fehler stehen geblieben \/ The program stopped with an error: \S/);
    assert.equal(box[2], "OK");
    assert.equal(await page.evaluate(() => document.body.dataset.ready), undefined);
  } finally {
    server.close();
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
  const tenSteps = await press(page, "Space", 10);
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
  const after = await settle(page);
  assert.ok(!(await page.evaluate(() => document.getElementById("touch").hidden)), "no touch buttons");
  compareScreens(after, desktopScreen([], 1), "after a tap");
  assert.ok(!before.rgb.equals(after.rgb));
  await page.tap("#touch button[data-key='h']");
  const SkyBox = [512, 500, Width - 1, Height - 1];
  const noSky = await settle(page);
  assert.ok(inkIn(noSky, SkyBox) < 400, "the sky button leaves the sky");
  compareScreens(whitened(noSky, SkyBox), whitened(desktopScreen([], 2), SkyBox), "after the sky button");
}

// ?parts=1: the year starts with the equation of time's parts on, as the
// desktop's "k" draws them; the touch button "k" takes them away again.
async function partsCase(page) {
  await setUp(page);
  const tenSteps = await press(page, "Space", 10);
  compareScreens(tenSteps, desktopScreen(["--components"], 10), "after ten steps with the parts");
  assert.throws(() => compareScreens(tenSteps, desktopScreen([], 10), "without the parts"), undefined,
                "the parts are not drawn");
  await page.touchscreen.tap(300, 300);
  await settle(page);
  await page.tap("#touch button[data-key='k']");
  const off = await settle(page);
  compareScreens(off, desktopScreen(["--components", "--keys", "k"], 11), "after the parts button");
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

// A screen of twice the density: the canvas has the screen's own pixels,
// and the set-up is laid out for a screen of that many pixels; or, with
// ?zoom=2, for the window's size in blocks of two by two.
async function densityCase(page) {
  await setUp(page);
  const web = await canvasPixels(page);
  assert.deepEqual([web.width, web.height], [2 * 640, 2 * 400]);
  const css = await page.evaluate(() => {
    const box = document.getElementById("screen").getBoundingClientRect();
    return [box.width, box.height];
  });
  assert.deepEqual(css, [640, 400]);
  compareScreens(web, desktopScreen([], 0, "1280x800"), "set-up at twice the density");
  // With ?zoom=2 each of the program's pixels is two by two of the screen's:
  // the set-up of a screen of the window's own size, twice as large.
  await page.goto(page.url() + "?zoom=2", { waitUntil: "load" });
  await setUp(page);
  const zoomed = await canvasPixels(page);
  assert.deepEqual([zoomed.width, zoomed.height], [640, 400]);
  compareScreens(zoomed, desktopScreen([], 0, "640x400"), "set-up at ?zoom=2");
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

// The page's speed: one time step with every drawing on at 1920 x 1080 (the
// desktop's bench/timestep.cpp does the same), printed, not asserted.
async function speedCase(page) {
  await firstQuestion(page);
  await page.evaluate(() => AnalemmaPage.benchTimeStep(20));
  const ms = await page.evaluate(() => AnalemmaPage.benchTimeStep(200));
  const size = await page.evaluate(() => [innerWidth, innerHeight].join("x"));
  console.log(`one time step, every drawing on, ${size}: ${ms.toFixed(3)} ms`);
}

// The page's start: from opening the page to its first question, the first
// time in a fresh browser and over ten reloads, printed, not asserted.
async function startCase(page) {
  const times = [];
  for (let i = 0; i <= 10; ++i) {
    if (i > 0) await page.reload({ waitUntil: "load" });
    await firstQuestion(page);
    times.push(Math.round(await page.evaluate(() => AnalemmaPage.started)));
  }
  const reloads = times.slice(1).sort((a, b) => a - b);
  console.log(`${browserName()}: page opened to the first question: first ${times[0]} ms, ` +
              `reloaded median ${reloads[5]} ms (${reloads[0]} to ${reloads[9]} ms)`);
}

// ---------------------------------------------------------------------------

const Cases = {
  csv: csvCase, title: titleCase, setup: setupCase, keys: keysCase, "run-pause": runPauseCase,
  save: saveCase, restart: restartCase, error: errorCase, touch: touchCase, resize: resizeCase,
  density: densityCase, english: englishCase, languages: languagesCase,
  "half-year": halfYearCase, speed: speedCase, "slow-keys": slowKeysCase, parts: partsCase, months: monthsCase,
  start: startCase,
};
const PageSizes = {
  speed: { width: 1920, height: 1080 },
  touch: { width: Width, height: Height, touch: true },
  parts: { width: Width, height: Height, touch: true },
  density: { width: 640, height: 400, scale: 2 },
};
const PageQueries = { english: "?lang=en", parts: "?parts=1", months: "?months=1" };
// Cases that serve a site of their own.
const SiteCases = { "load-failure": loadFailureCase };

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
