#!/usr/bin/env bash
# Installs the build into a temporary prefix and uses it as a desktop would:
# the installed program prints an example label and draws its picture with
# its settings in the user's configuration folder, and the desktop entry,
# AppStream data and label file type are valid and lead to Tagora.
#
#   bash scripts/check-install.sh BUILD_DIR
# Exits 77 (skipped) when a validator is not installed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "$1")
for tool in desktop-file-validate update-desktop-database appstreamcli update-mime-database; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (desktop-file-utils, appstream, shared-mime-info)"
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/tagora libexec/tagora/tagora-table-reader share/man/man1/tagora.1 \
         share/tagora/examples/zpl.tgl share/doc/tagora/README.md \
         share/icons/hicolor/scalable/apps/org.tagora.Tagora.svg \
         share/icons/hicolor/48x48/apps/org.tagora.Tagora.png; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f" >&2; exit 1; }
done

# The installed program, with no TAGORA_HOME, keeps its settings in the
# user's configuration folder and never writes beside itself.
home=$work/home
mkdir -p "$home" "$work/run"
cp "$prefix/share/tagora/examples/"* "$work/run/"
run() { env -u TAGORA_HOME HOME="$home" XDG_CONFIG_HOME="$home/config" "$prefix/bin/tagora" "$@"; }
run --png "$work/run/zpl.tgl" "$work/zpl.png"
[ -s "$work/zpl.png" ] || { echo "the installed program drew no picture" >&2; exit 1; }
run --print "$work/run/zpl.tgl" --data "$work/run/records.csv" --port "$work/zpl.prn" 2>/dev/null
grep -q '\^XA' "$work/zpl.prn" || { echo "the installed program printed no ZPL job" >&2; exit 1; }
[ -f "$home/config/tagora/norvex.ini" ] || { echo "no norvex.ini in \$XDG_CONFIG_HOME/tagora" >&2; exit 1; }
if [ -e "$prefix/bin/norvex.ini" ]; then echo "the installed program wrote beside itself" >&2; exit 1; fi
# Workbooks are read by the helper program under libexec.
out=$(run --print "$work/run/zpl.tgl" --data "$PWD/tests/data/text_replacement.xls" --port "$work/xls.prn" 2>&1 || true)
if grep -qi "tagora-table-reader" <<<"$out"; then
  echo "the installed program did not find its table reader: $out" >&2
  exit 1
fi

# Desktop entry, AppStream data, file types.
share=$prefix/share
desktop-file-validate "$share/applications/org.tagora.Tagora.desktop"
appstreamcli validate --no-net "$share/metainfo/org.tagora.Tagora.metainfo.xml" >/dev/null
update-mime-database "$share/mime" >/dev/null 2>&1
grep -q '^[0-9]*:application/x-tagora-label:\*\.tgl$' "$share/mime/globs2" \
  || { echo ".tgl is not a label file type" >&2; exit 1; }
grep -q 'nvxLABEL application/x-tagora-label+xml' "$share/mime/XMLnamespaces" \
  || { echo "the XML label form is not known by its root element" >&2; exit 1; }
update-desktop-database "$share/applications"
grep -q '^application/x-tagora-label=org.tagora.Tagora.desktop' "$share/applications/mimeinfo.cache" \
  || { echo "label files do not open with Tagora" >&2; exit 1; }
echo "installed, printed, drew a picture; desktop entry, AppStream data and file types valid"
