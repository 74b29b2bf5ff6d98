#!/usr/bin/env bash
# Installs what is missing, builds, and prints the bundled example labels
# (resources/examples, one per printer language) through the command line,
# each into its own job file with a PNG picture of the label beside it.
#
#   bash scripts/run.sh [OUTPUT_FOLDER]     default: build/jobs
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
TAGORA=$PWD/$BUILD_DIR/tagora
OUT=$(realpath -m "${1:-$BUILD_DIR/jobs}")

# A program folder of its own: settings, and fresh copies of the example
# labels (their saved counters move on with every print).
export TAGORA_HOME=$PWD/$BUILD_DIR/run-home
rm -rf "$TAGORA_HOME" "$OUT"
mkdir -p "$TAGORA_HOME" "$OUT"
cp resources/examples/*.tgl resources/examples/*.csv "$TAGORA_HOME/"
cat > "$TAGORA_HOME/norvex.ini" <<EOF
[Settings]
PortName=$OUT/none.prn
DefaultDriver=$OUT/driver.pdf
[Parameters]
1=Towar
2=Kod
3=Opis
EOF

set_port() {
  sed -i "s|^PortName=.*|PortName=$1|" "$TAGORA_HOME/norvex.ini"
}

# The parameter line another program would pass: label;D;number of labels;
# then the values of the objects named Towar, Kod and Opis.
VALUES='Mleko 3,2%;5901234123457;"Partia 17,ważne do 2027-01-31"'
for label in dpl astromed sato tsc epl zpl driver; do
  set_port "$OUT/$label.prn"
  # The picture first: it shows the first label of the job, before the
  # print moves the saved counter on.
  "$TAGORA" --png "$TAGORA_HOME/$label.tgl" "$OUT/$label.png" --values ";;$VALUES"
  "$TAGORA" "$TAGORA_HOME/$label.tgl;D;2;$VALUES"
done

# A whole table at once: every record of records.csv on the ZPL label.
"$TAGORA" --print "$TAGORA_HOME/zpl.tgl" --data "$TAGORA_HOME/records.csv" --port "$OUT/zpl-records.prn"

echo
echo "Tagora printed the example labels; the jobs and a picture of each label are in $OUT:"
ls -l "$OUT"

# On a desktop the designer opens on the ZPL label as the prints left it.
# Without a display (a terminal, CI) the job ends here: the program would
# otherwise wait, unseen, on the offscreen platform.
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo
  echo "Opening the designer on $TAGORA_HOME/zpl.tgl"
  "$TAGORA" "$TAGORA_HOME/zpl.tgl" || echo "The designer could not open on this display."
fi
