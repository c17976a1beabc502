#!/bin/sh
# Draws the README's pictures of jdesk's screens: each screen is taken from
# the real program by `screenshot`, stored in a scratch library with
# `slbtool add` and drawn with `slbtool render` in the PC's font.
#
#   readme_pictures.sh SCREENSHOT SLBTOOL OUT_DIR
set -eu
[ $# -eq 3 ] || { echo "usage: readme_pictures.sh SCREENSHOT SLBTOOL OUT_DIR" >&2; exit 2; }
screenshot=$1
slbtool=$2
out=$3
mkdir -p "$out"
# An empty working directory: no stray screen files or libraries of the
# user's are seen; the data come from beside the screenshot tool.
work=$(mktemp -d "${TMPDIR:-/tmp}/jdesk-pictures-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

# picture NAME FILE KEY...: the screen after the keys, as OUT_DIR/FILE.
picture() {
  name=$1
  file=$2
  shift 2
  mode=$(cd "$work" && "$screenshot" "$work/$name.BIN" "$@")
  display=1
  [ "$mode" = "bright backgrounds" ] && display=-1
  "$slbtool" add "$work/pictures.slb" "$name" "$work/$name.BIN" --display "$display"
  "$slbtool" render "$work/pictures.slb" "$name" "$out/$file"
  echo "$out/$file"
}

picture MAINMENU main-menu.png Space
picture CARD card-screen.png Space i Enter
picture LAYOUT layout-search.png Space l
