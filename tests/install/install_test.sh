#!/usr/bin/env bash
# install_test.sh BINARY_DIR VERSION
# Installs the build into a scratch DESTDIR with prefix /usr and runs the installed programs
# from there: data from <DESTDIR>/usr/share/bexlan, the user's files in XDG folders of a
# scratch home. Checks the layout file by file, and that the programs write nowhere else.
set -uo pipefail
build=$1
version=$2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
failures=0
fail() {
  echo "$*"
  failures=$((failures + 1))
}

if ! DESTDIR=$root cmake --install "$build" --prefix /usr >"$scratch/install.log" 2>&1; then
  cat "$scratch/install.log"
  echo "cmake --install failed"
  exit 1
fi

gui=no
[ -x "$build/bin/bexlan" ] && gui=yes
expected=(
  usr/bin/bexlanctl
  usr/lib/udev/rules.d/70-bexlan.rules
  usr/share/applications/bexlan.desktop
  usr/share/bash-completion/completions/bexlanctl
  usr/share/bexlan/DefSet.ini
  usr/share/icons/hicolor/scalable/apps/bexlan.svg
  usr/share/man/man1/bexlan.1
  usr/share/man/man1/bexlanctl.1
  usr/share/metainfo/io.github.bexlan.Bexlan.metainfo.xml
)
if [ $gui = yes ]; then
  expected+=(usr/bin/bexlan)
  for skin in "$build"/bin/skins/*; do
    expected+=("usr/share/bexlan/skins/$(basename "$skin")")
  done
  # The icon as PNGs in the theme's sizes, for desktops without an SVG reader.
  for size in 16 22 24 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/bexlan.png")
  done
fi
layout() { (cd "$root" && find . -mindepth 1 \( -type f -o -type l \) -printf '%P\n' | sort); }
installed=$(layout)
diff <(printf '%s\n' "${expected[@]}" | sort) <(echo "$installed") >"$scratch/layout.diff" ||
  fail "installed files differ from the expected layout (< expected, > installed):
$(grep '^[<>]' "$scratch/layout.diff")"
for program in usr/bin/bexlanctl usr/bin/bexlan; do
  [ -e "$root/$program" ] && { [ -x "$root/$program" ] || fail "$program is not executable"; }
done

# The programs run with a home and XDG folders of their own and no display.
home=$scratch/home
xdg=$scratch/xdg
out=$scratch/out
mkdir -p "$home" "$xdg" "$out"
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_DATA_HOME="$xdg/data" \
    XDG_STATE_HOME="$xdg/state" XDG_CONFIG_HOME="$xdg/config" XDG_CACHE_HOME="$xdg/cache" \
    XDG_RUNTIME_DIR="$xdg/runtime" QT_QPA_PLATFORM=offscreen "$@"
}
mkdir -p -m 700 "$xdg/runtime"
ctl=$root/usr/bin/bexlanctl

said=$(run "$ctl" --version) || fail "bexlanctl --version failed"
[ "$said" = "bexlanctl $version" ] || fail "bexlanctl --version says '$said', not 'bexlanctl $version'"

state=$out/virtual-mouse.state
run "$ctl" --virtual-mouse="$state" read -o "$out/read.ini" >>"$scratch/run.log" || fail "bexlanctl read failed"
[ -s "$out/read.ini" ] || fail "bexlanctl read wrote no profile"
backups=$(find "$xdg/state/bexlan/backups" -name '*.bin' 2>/dev/null | wc -l)
[ "$backups" -eq 1 ] || fail "bexlanctl read kept $backups backups in \$XDG_STATE_HOME/bexlan/backups, not 1"

if [ $gui = yes ]; then
  run "$root/usr/bin/bexlan" --virtual-mouse="$state" --screenshot "$out/window.png" ||
    fail "bexlan --screenshot failed"
  [ "$(head -c 8 "$out/window.png" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "bexlan --screenshot wrote no PNG"
fi

[ "$(layout)" = "$installed" ] || fail "the programs changed the installed tree"
leftovers=$(cd "$home" && find . -mindepth 1 -printf '%P\n')
[ -z "$leftovers" ] || fail "the programs wrote outside the XDG folders: $leftovers"

# The udev rule is the one bexlanctl prints, and the AppStream metadata offers the program
# for the same USB IDs.
rule=$root/usr/lib/udev/rules.d/70-bexlan.rules
cmp -s "$rule" <(run "$ctl" udev-rule) || fail "the installed udev rule is not what 'bexlanctl udev-rule' prints"
grep -q 'TAG+="uaccess"' "$rule" || fail "the udev rule does not tag the mouse for uaccess"
from_rule=$(grep -oE 'idVendor}=="[0-9a-f]{4}", ATTRS\{idProduct}=="[0-9a-f]{4}"' "$rule" |
  sed -E 's/.*"([0-9a-f]{4})".*"([0-9a-f]{4})"/\1 \2/' |
  while read -r vendor product; do echo "usb:v${vendor^^}p${product^^}d*"; done | sort)
from_metainfo=$(grep -oE '<modalias>[^<]*</modalias>' \
  "$root/usr/share/metainfo/io.github.bexlan.Bexlan.metainfo.xml" | sed -E 's/<\/?modalias>//g' | sort)
[ -n "$from_rule" ] && [ "$from_rule" = "$from_metainfo" ] ||
  fail "the metainfo's modaliases ($(echo $from_metainfo)) are not the udev rule's IDs ($(echo $from_rule))"

if [ "$failures" -ne 0 ]; then
  echo "install: $failures fault(s)"
  exit 1
fi
echo "installed $(echo "$installed" | wc -l) files; bexlanctl and bexlan ran from the DESTDIR"
