#!/usr/bin/env bash
# Refreshes the block editor library kept in resources/Blockly/blockly from the npm package of
# the pinned version, so that building needs no network. Run by hand when the version changes,
# then commit the result.
set -euo pipefail
VERSION="${1:-13.3.0}"
cd "$(dirname "$0")/.."
dest=resources/Blockly/blockly
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent "blockly@${VERSION}" >/dev/null && tar xzf "blockly-${VERSION}.tgz")
src="$work/package"
rm -rf "$dest"
mkdir -p "$dest/msg" "$dest/media"
cp "$src/LICENSE" "$src/blockly_compressed.js" "$src/blocks_compressed.js" "$src/javascript_compressed.js" "$dest/"
cp "$src/msg/en.js" "$dest/msg/"
# Sounds stay off in the page, so only the images and cursors are kept.
for f in "$src"/media/*; do
  case "$f" in *.mp3) ;; *) cp "$f" "$dest/media/" ;; esac
done
echo "$VERSION" > "$dest/VERSION"
