#!/usr/bin/env bash
# Opens generated files in an editing control under Xvfb (or offscreen without it) and prints the
# time to the first painted screen and the peak memory. Usage: bench/editor/open-bench.sh [build-dir]
set -euo pipefail
BUILD=${1:-build}
BIN="$BUILD/bin/editor_open_bench"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
python3 - "$WORK" <<'PY'
import sys, os
d = sys.argv[1]
block = (b"// A comment line with some words in it\n"
         b"static int compute(const std::vector<int> &values, int factor) {\n"
         b"    int total = 0; /* running sum */\n"
         b"    for (size_t i = 0; i < values.size(); ++i) total += values[i] * factor + 0x1F;\n"
         b"    return total > 100 ? total : -1; // \"not enough\"\n}\n")
def write(name, size):
    with open(os.path.join(d, name), "wb") as f:
        f.write(block * (size // len(block) + 1))
open(os.path.join(d, "empty.cpp"), "wb").close()
write("10mb.cpp", 10 << 20)
write("100mb.cpp", 100 << 20)
with open(os.path.join(d, "oneline.cpp"), "wb") as f:
    f.write(b"int x = 1; " * ((10 << 20) // 11) + b"\n")
PY
run() {
  if command -v xvfb-run >/dev/null; then
    xvfb-run -a env -u QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS=disabled: "$@"
  else
    QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS=disabled: "$@"
  fi
}
cat "$WORK"/*.cpp > /dev/null # into the page cache
for f in empty 10mb 100mb oneline; do
  echo "== $f.cpp"
  start=$(date +%s.%N)
  run "$BIN" "$WORK/$f.cpp" $([ "$f" = 100mb ] && echo --edit)
  end=$(date +%s.%N)
  echo "   whole process (including Xvfb start): $(echo "$end - $start" | bc) s"
done
