#!/bin/sh
# puppeteer-core, at the version the lock file names, into DIR/node_modules
# (from the npm registry; it brings no browser of its own).
#   tests/web/npm_setup.sh DIR
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
dir="${1:?usage: npm_setup.sh DIR}"
mkdir -p "$dir"
if [ -d "$dir/node_modules/puppeteer-core" ] && cmp -s "$here/package-lock.json" "$dir/package-lock.json"; then
  exit 0
fi
cp "$here/package.json" "$here/package-lock.json" "$dir/"
cd "$dir"
npm ci --no-audit --no-fund --loglevel=error
