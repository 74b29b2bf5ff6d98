#!/usr/bin/env bash
# Builds the Debian package from the tree and checks it with lintian.
#
#   bash scripts/package.sh [OUTPUT_FOLDER]        default: build/package
#
# The tree is copied (committed and uncommitted files, without build
# folders) into OUTPUT_FOLDER/tagora-VERSION and built there, so the
# packages land in OUTPUT_FOLDER and the tree stays clean. With
# TAGORA_PACKAGE_ROOT naming a Debian 12 root folder (debootstrap), the
# package is also installed there with apt, run, and removed again.
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=$(realpath -m "${1:-build/package}")

if ! command -v dpkg-buildpackage >/dev/null || ! command -v dh >/dev/null; then
  echo "package build skipped: dpkg-buildpackage or debhelper is not installed" >&2
  exit 0
fi
if ! missing=$(dpkg-checkbuilddeps 2>&1); then
  echo "package build skipped: ${missing#dpkg-checkbuilddeps: }" >&2
  exit 0
fi

version=$(dpkg-parsechangelog -S Version)
src="$OUT/tagora-$version"
rm -rf "$OUT"
mkdir -p "$src"
git ls-files -z --cached --others --exclude-standard | grep -zv '^build' \
  | xargs -0 cp --parents -t "$src"
# debhelper gives the build a home of its own; keep the compiler cache.
export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}
(cd "$src" && dpkg-buildpackage -b -us -uc -j"$(nproc)" >"$OUT/build.log" 2>&1) || {
  tail -40 "$OUT/build.log" >&2
  echo "package build failed; the whole log is $OUT/build.log" >&2
  exit 1
}
deb=$(ls "$OUT"/tagora_"$version"_*.deb)
echo "built $deb"

if command -v lintian >/dev/null; then
  # Errors fail the build; warnings are shown.
  lintian --fail-on error "$deb"
else
  echo "lintian not installed: the package was not checked" >&2
fi

root=${TAGORA_PACKAGE_ROOT:-}
if [ -n "$root" ]; then
  cp "$deb" "$root/tmp/"
  name=$(basename "$deb")
  mountpoint -q "$root/proc" || { mount -t proc proc "$root/proc"; trap 'umount "$root/proc"' EXIT; }
  chroot "$root" sh -ec "
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y -qq ./tmp/$name >/dev/null
    tagora --version
    cp -r /usr/share/tagora/examples /tmp/examples
    HOME=/tmp/home tagora --png /tmp/examples/zpl.tgl /tmp/zpl.png
    test -s /tmp/zpl.png
    test -f /tmp/home/.config/tagora/norvex.ini
    apt-get remove -y -qq tagora >/dev/null
    ! test -e /usr/bin/tagora
    ! test -e /usr/share/applications/org.tagora.Tagora.desktop"
  echo "installed, ran and removed in $root"
fi
