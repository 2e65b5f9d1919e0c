#!/usr/bin/env python3
"""The site's last files, made of the others once the program is built.

    finish_site.py SITE_DIR LOADTEXTS_JSON ONE_FILE_PAGE

writes into SITE_DIR
  loadtexts.js           the page's texts before its program runs, from the
                         program's table (LOADTEXTS_JSON, printed by the
                         loadtexts program), and the sizes of the files the
                         loading line counts;
  manifest.webmanifest   the installable web app: name, icon, start page;
  sw.js                  the service worker (web/page/sw.js) with the list of
                         every file of the site and the site's version, a
                         digest of all of them: a new site, a new worker;
and ONE_FILE_PAGE, the one-file page: index.html with its style sheet, its
scripts, the program, the fonts, the title texts and the icon inside, which
opens from the file system (file://) and needs no network.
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
# The page's scripts in index.html, inlined in the one-file page in place;
# and those load.js brings in on the served page, inlined at the end of the
# one-file page's body.
SCRIPTS = ["loadtexts.js", "load.js"]
LOADED_SCRIPTS = ["page.js", "analemma.js"]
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


def main():
    site, texts_file, one_file = sys.argv[1:4]
    texts = json.loads(read(texts_file).decode("utf-8"))
    first = next(iter(texts))
    counted = sorted(name for name in os.listdir(site) if name.endswith(COUNTED_ENDINGS))
    sizes = {name: os.path.getsize(os.path.join(site, name)) for name in counted}

    loadtexts = ("// Written by web/finish_site.py from the program's table of texts.\n"
                 "var AnalemmaLoadTexts = " + json.dumps(texts, ensure_ascii=False) + ";\n"
                 "var AnalemmaSiteSizes = " + json.dumps(sizes) + ";\n")
    write_if_changed(os.path.join(site, "loadtexts.js"), loadtexts.encode("utf-8"))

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
    worker += read(os.path.join(HERE, "page", "sw.js")).decode("utf-8")
    write_if_changed(os.path.join(site, "sw.js"), worker.encode("utf-8"))

    # The one-file page.
    html = read(os.path.join(site, "index.html")).decode("utf-8")
    css = read(os.path.join(site, "page.css")).decode("utf-8")
    icon = base64.b64encode(read(os.path.join(site, "analemma.svg"))).decode("ascii")
    for old, new in [('<link rel="stylesheet" href="page.css">', "<style>\n" + css + "</style>"),
                     ('<link rel="manifest" href="manifest.webmanifest">\n', ""),
                     ('href="analemma.svg"', 'href="data:image/svg+xml;base64,' + icon + '"')]:
        if old not in html:
            sys.exit("finish_site.py: index.html has no %s" % old.strip())
        html = html.replace(old, new)
    embedded = {name: base64.b64encode(read(os.path.join(site, name))).decode("ascii")
                for name in counted}
    for name in SCRIPTS:
        tag = '<script src="%s"></script>' % name
        if tag not in html:
            sys.exit("finish_site.py: index.html has no %s" % tag)
        inline = "<script>\n" + script_text(read(os.path.join(site, name)).decode("utf-8")) + "\n</script>"
        if name == "load.js":
            inline = ("<script>\nvar AnalemmaEmbedded = " + json.dumps(embedded) + ";\n</script>\n"
                      + inline)
        html = html.replace(tag, inline)
    if "</body>" not in html:
        sys.exit("finish_site.py: index.html has no </body>")
    loaded = "".join("<script>\n" + script_text(read(os.path.join(site, name)).decode("utf-8"))
                     + "\n</script>\n" for name in LOADED_SCRIPTS)
    html = html.replace("</body>", loaded + "</body>")
    write_if_changed(one_file, html.encode("utf-8"))


if __name__ == "__main__":
    main()
