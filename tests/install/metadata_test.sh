#!/usr/bin/env bash
# metadata_test.sh SOURCE_DIR BINARY_DIR VERSION
# The desktop entry and the AppStream metadata pass their validators, and the project's
# version is the newest one of the Debian changelog and of the AppStream releases.
set -uo pipefail
source=$1
build=$2
version=$3

for tool in desktop-file-validate appstreamcli; do
  if ! command -v $tool >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/install-deps installs it)"
    exit 77
  fi
done

failures=0
fail() {
  echo "$*"
  failures=$((failures + 1))
}

metainfo=$build/data/io.github.bexlan.Bexlan.metainfo.xml
desktop-file-validate "$source/data/bexlan.desktop" || fail "desktop-file-validate found faults"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate found faults"

changelog=$(sed -nE '1s/^bexlan \(([^)]+)\).*/\1/p' "$source/debian/changelog")
[ "${changelog%-*}" = "$version" ] ||
  fail "debian/changelog starts at version '$changelog', the project is at '$version'"
release=$(grep -oE '<release [^>]*version="[^"]+"' "$metainfo" | head -1 | sed -E 's/.*version="([^"]+)"/\1/')
[ "$release" = "$version" ] ||
  fail "the newest AppStream release is '$release', the project is at '$version'"

if [ "$failures" -ne 0 ]; then
  echo "metadata: $failures fault(s)"
  exit 1
fi
echo "desktop entry and metainfo valid; version $version everywhere"
