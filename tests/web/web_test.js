// The page in a real headless chromium, worked as a user works it.
//   node web_test.js CASE SITE_DIR [DESKTOP_PROGRAM]
// Each case opens the served site in a fresh browser and exits 0 when all its
// checks hold.
"use strict";

const assert = require("assert/strict");
const { execFileSync } = require("child_process");
const { serveSite, launchBrowser, closeBrowser, openPage, waitForDownload } = require("./harness");

const [caseName, siteDir, desktopProgram] = process.argv.slice(2);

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
// rather than a precision of their own. Returns the largest plain relative
// difference.
function compareTables(webText, desktopText, { unitFloor = false } = {}) {
  const web = parseCsv(webText), desktop = parseCsv(desktopText);
  assert.equal(web.header, desktop.header);
  assert.equal(web.rows.length, desktop.rows.length);
  let worst = 0;
  web.rows.forEach((row, r) => {
    const other = desktop.rows[r];
    assert.equal(row.length, other.length, `row ${r}`);
    assert.equal(row[0], other[0], `row ${r}: step`);
    assert.equal(row[1], other[1], `row ${r}: date`);
    for (let c = 2; c < row.length; ++c) {
      const a = Number(row[c]), b = Number(other[c]);
      assert.ok(Number.isFinite(a) && Number.isFinite(b), `row ${r}, column ${c}: ${row[c]} / ${other[c]}`);
      const own = Math.max(Math.abs(a), Math.abs(b));
      const relative = own === 0 ? 0 : Math.abs(a - b) / own;
      worst = Math.max(worst, relative);
      const scale = unitFloor ? Math.max(own, 1) : own;
      const difference = scale === 0 ? 0 : Math.abs(a - b) / scale;
      assert.ok(difference <= 1e-12,
                `row ${r}, column ${c}: page ${row[c]}, desktop ${other[c]} (relative ${difference})`);
    }
  });
  return worst;
}

function desktopTable(args) {
  return execFileSync(desktopProgram, ["--table", ...args], { encoding: "utf8" });
}

// The answers of a start: the orbit kept, and two changed orbits.
const TableCases = [
  { args: ["--obliquity-factor", "0,5", "--eccentricity-factor", "3", "--perihelion-shift", "20"],
    answers: ["0,5", "3", "20"] },
  { args: ["--obliquity-factor", "0", "--eccentricity-factor", "0", "--perihelion-shift", "0"],
    answers: ["0", "0", "0"] },
];

async function csvCase(page) {
  // The link gives the table of the orbit kept as a real download: there
  // every value is within 1e-12 of its own size.
  await page.click("#table-link");
  const downloaded = (await waitForDownload(page, "analemma.csv")).toString("utf8");
  const kept = compareTables(downloaded, desktopTable([]));
  console.log(`orbit kept: largest relative difference ${kept}`);
  for (const c of TableCases) {
    const web = await page.evaluate((a) => yearTable(a[0], a[1], a[2]), c.answers);
    const worst = compareTables(web, desktopTable(c.args), { unitFloor: true });
    console.log(`${c.args.join(" ") || "orbit kept"}: largest relative difference ${worst}`);
  }
  // An orbit that is no ellipse gives the model's message, not a table.
  const refused = await page.evaluate(() => yearTable("1", "60", "0"));
  assert.match(refused, /^Fehler: Die Exzentrizität der Erdbahn muss/);
}

// ---------------------------------------------------------------------------

const Cases = { csv: csvCase };

async function main() {
  const run = Cases[caseName];
  if (!run) throw new Error(`unknown case ${caseName}; known: ${Object.keys(Cases).join(", ")}`);
  const { server, url } = await serveSite(siteDir);
  const browser = await launchBrowser();
  try {
    const page = await openPage(browser, url);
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
