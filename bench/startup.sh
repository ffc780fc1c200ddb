#!/usr/bin/env bash
# Start-up time and memory of Tagsmith beside a minimal Qt 6 window with a
# text box, each run several times; prints the medians.
#   bench/startup.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-15}
probe=$build/bench/bench_startup
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

measure() {
  local mode=$1 field=$2
  for _ in $(seq "$runs"); do
    local before out shown
    before=$(date +%s%N)
    out=$("$probe" "$mode" 2>/dev/null)
    shown=$(sed -n 's/.*shown_ns=\([0-9]*\).*/\1/p' <<<"$out")
    case $field in
      shown) echo $(( (shown - before) / 1000 )) ;;
      *) sed -n "s/.*$field=\([0-9.]*\).*/\1/p" <<<"$out" ;;
    esac
  done | median
}

min_shown=$(measure minimal shown)
min_rss=$(measure minimal rss_kb)
ts_shown=$(measure tagsmith shown)
ts_load=$(measure tagsmith load_ms)
ts_rss=$(measure tagsmith rss_kb)
ts_rss10=$(measure tagsmith rss10_kb)

printf 'minimal Qt window shown after      %8.1f ms\n' "$(bc -l <<<"$min_shown/1000")"
printf 'Tagsmith start window shown after  %8.1f ms  (%.2fx)\n' "$(bc -l <<<"$ts_shown/1000")" "$(bc -l <<<"$ts_shown/$min_shown")"
printf 'main window load                   %8.1f ms\n' "$ts_load"
printf 'minimal resident memory            %8d kB\n' "$min_rss"
printf 'Tagsmith resident after start-up   %8d kB  (%.2fx)\n' "$ts_rss" "$(bc -l <<<"$ts_rss/$min_rss")"
printf 'with ten 64000-byte pages open     %8d kB  (+%d kB a page)\n' "$ts_rss10" "$(( (ts_rss10 - ts_rss) / 10 ))"
