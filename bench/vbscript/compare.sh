#!/usr/bin/env bash
# compare.sh SVSCRIPT LUA: runs every NAME.vbs / NAME.lua pair here, best of five user+system
# CPU times each, and prints the ratio ours/Lua (the target is at most 2).
set -euo pipefail
cd "$(dirname "$0")"
svscript=${1:?svscript path}
lua=${2:-lua5.4}
best() { # best of five CPU times of a command, in seconds
    local b=""
    for _ in 1 2 3 4 5; do
        local t
        t=$( { /usr/bin/time -f "%U %S" "$@" > /dev/null; } 2>&1 | tail -1 | awk '{print $1 + $2}')
        if [ -z "$b" ] || awk "BEGIN{exit !($t < $b)}"; then b=$t; fi
    done
    echo "$b"
}
printf "%-8s %9s %9s %7s\n" benchmark vbscript lua ratio
for vbs in *.vbs; do
    name=${vbs%.vbs}
    [ -f "$name.lua" ] || continue
    ours=$(best "$svscript" "$vbs")
    theirs=$(best "$lua" "$name.lua")
    ratio=$(awk "BEGIN{printf \"%.2f\", ($ours < 0.005 ? 0.005 : $ours) / ($theirs < 0.005 ? 0.005 : $theirs)}")
    printf "%-8s %8.2fs %8.2fs %7s\n" "$name" "$ours" "$theirs" "$ratio"
done
