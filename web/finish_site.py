#!/usr/bin/env python3
"""The site's last files, made of the others once the program is built.

    finish_site.py SITE_DIR LOADTEXTS_JSON ONE_FILE_PAGE

writes into SITE_DIR
  index.html             the page (web/page/index.html) with its style sheet
                         and its own scripts inside: loadtexts.js, the page's
                         texts before its program runs, from the program's
                         table (LOADTEXTS_JSON, printed by the loadtexts
                         program), and the sizes of the files the loading
                         line counts; the loader load.js; page.js. So the
                         page asks for no file of its own before it can ask
                         for the program's, which saves the browser a round
                         of requests at the start;
  manifest.webmanifest   the installable web app: name, icon, start page;
  sw.js                  the service worker (web/page/sw.js) with the list of
                         every file of the site and the site's version, a
                         digest of all of them: a new site, a new worker;
and ONE_FILE_PAGE, the one-file page: that index.html with the program, the
fonts, the title texts and the icon inside too, which opens from the file
system (file://) and needs no network.
Run again on a site whose files changed, it writes them anew.
"""

import base64
import hashlib
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# What the loading line counts and the one-file page carries inside: the
# program, the fonts and the title texts (load.js fetches them).
COUNTED_ENDINGS = (".wasm", ".ttf", ".txt")
# The page's own files (web/page/), put inside index.html in place of their
# tags; loadtexts.js is written here.
PAGE_DIR = os.path.join(HERE, "page")
STYLE_SHEET = "page.css"
PAGE_SCRIPTS = ["loadtexts.js", "load.js", "page.js"]
# The program's loader script, which load.js brings in on the served page;
# inside the one-file page, after page.js.
LOADED_SCRIPTS = ["analemma.js"]
# Files an older build put into the site, which its page now holds inside.
HELD_INSIDE = [STYLE_SHEET] + PAGE_SCRIPTS
# The worker itself, which is not in its own list.
MADE_HERE = {"sw.js"}

def read(path):
    with open(path, "rb") as f:
        return f.read()


def write_if_changed(path, data):
    if os.path.exists(path) and read(path) == data:
        return
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def script_text(text):
    """A script's text safe inside <script>...</script>."""
    return re.sub(r"</(script)", r"<\\/\1", text, flags=re.IGNORECASE)


def replace_once(html, old, new):
    if old not in html:
        sys.exit("finish_site.py: index.html has no %s" % old.strip())
    return html.replace(old, new, 1)


def page(site, loadtexts, embedded=None):
    """index.html with its style sheet and scripts inside; with embedded (the
    counted files as base64) the one-file page: those files, the program's
    loader script and the icon inside too, and no manifest."""
    html = read(os.path.join(PAGE_DIR, "index.html")).decode("utf-8")
    css = read(os.path.join(PAGE_DIR, STYLE_SHEET)).decode("utf-8")
    html = replace_once(html, '<link rel="stylesheet" href="%s">' % STYLE_SHEET, "<style>\n" + css + "</style>")
    for name in PAGE_SCRIPTS:
        text = loadtexts if name == "loadtexts.js" else read(os.path.join(PAGE_DIR, name)).decode("utf-8")
        inline = "<script>\n" + script_text(text) + "\n</script>"
        if name == "load.js" and embedded is not None:
            inline = "<script>\nvar AnalemmaEmbedded = " + json.dumps(embedded) + ";\n</script>\n" + inline
        html = replace_once(html, '<script src="%s"></script>' % name, inline)
    if embedded is None:
        return html
    icon = base64.b64encode(read(os.path.join(site, "analemma.svg"))).decode("ascii")
    html = replace_once(html, '<link rel="manifest" href="manifest.webmanifest">\n', "")
    html = replace_once(html, 'href="analemma.svg"', 'href="data:image/svg+xml;base64,' + icon + '"')
    loaded = "".join("<script>\n" + script_text(read(os.path.join(site, name)).decode("utf-8"))
                     + "\n</script>\n" for name in LOADED_SCRIPTS)
    return replace_once(html, "</body>", loaded + "</body>")


def main():
    site, texts_file, one_file = sys.argv[1:4]
    texts = json.loads(read(texts_file).decode("utf-8"))
    first = next(iter(texts))
    counted = sorted(name for name in os.listdir(site) if name.endswith(COUNTED_ENDINGS))
    sizes = {name: os.path.getsize(os.path.join(site, name)) for name in counted}

    loadtexts = ("// Written by web/finish_site.py from the program's table of texts.\n"
                 "var AnalemmaLoadTexts = " + json.dumps(texts, ensure_ascii=False) + ";\n"
                 "var AnalemmaSiteSizes = " + json.dumps(sizes) + ";\n")
    for name in HELD_INSIDE:
        if os.path.exists(os.path.join(site, name)):
            os.remove(os.path.join(site, name))
    write_if_changed(os.path.join(site, "index.html"), page(site, loadtexts).encode("utf-8"))

    manifest = {
        "name": texts[first]["appName"],
        "short_name": texts[first]["appName"],
        "lang": first,
        "start_url": "./index.html",
        "scope": "./",
        "display": "standalone",
        "background_color": "#ffffff",
        "theme_color": "#2a5ca8",
        "icons": [{"src": "analemma.svg", "sizes": "any", "type": "image/svg+xml"},
                  {"src": "analemma-192.png", "sizes": "192x192", "type": "image/png"},
                  {"src": "analemma-512.png", "sizes": "512x512", "type": "image/png"}],
    }
    manifest["icons"] = [i for i in manifest["icons"] if os.path.exists(os.path.join(site, i["src"]))]
    write_if_changed(os.path.join(site, "manifest.webmanifest"),
                     (json.dumps(manifest, indent=2, ensure_ascii=False) + "\n").encode("utf-8"))

    # Every file of the site but the worker itself, and the site's start.
    files = sorted(name for name in os.listdir(site)
                   if os.path.isfile(os.path.join(site, name)) and name not in MADE_HERE
                   and not name.endswith(".tmp"))
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode("utf-8") + b"\0" + read(os.path.join(site, name)) + b"\0")
    worker = ("// Written by web/finish_site.py: the site's version and its files.\n"
              "var SiteVersion = " + json.dumps(digest.hexdigest()[:16]) + ";\n"
              "var SiteFiles = " + json.dumps(["./"] + files) + ";\n\n")
    worker += read(os.path.join(PAGE_DIR, "sw.js")).decode("utf-8")
    write_if_changed(os.path.join(site, "sw.js"), worker.encode("utf-8"))

    embedded = {name: base64.b64encode(read(os.path.join(site, name))).decode("ascii")
                for name in counted}
    write_if_changed(one_file, page(site, loadtexts, embedded).encode("utf-8"))


if __name__ == "__main__":
    main()
