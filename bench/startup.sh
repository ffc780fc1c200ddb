#!/usr/bin/env bash
# Start-up time and memory of Tagsmith beside a minimal Qt 6 window with a
# text box, each run several times; prints the medians. With Xvfb and xev
# present it also starts the program itself under a virtual display and
# times, from the X server's map events, how long after the start window the
# main window appears.
#   bench/startup.sh BUILD_DIR [RUNS] [DISPLAY_RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-15}
display_runs=${3:-6}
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

# Memory per open page: 1, 10 and 50 hand-written 63000-byte pages opened
# and painted with the colours, matched tags and line numbers on.
for n in 1 10 50; do
  per_page=$(for _ in 1 2 3; do "$probe" pages "$n" 2>/dev/null | sed -n 's/.*per_page_kb=\([0-9-]*\).*/\1/p'; done | median)
  printf 'memory per page with %2d pages open  %8d kB\n' "$n" "$per_page"
done

# Start window to main window, seen from outside: the program under a virtual
# display with no window manager, so that every top-level window is a child
# of the root window and its map is a MapNotify there. The first map is the
# start window, the second the main window.
if ! command -v Xvfb >/dev/null || ! command -v xev >/dev/null; then
  echo 'start window to main window: skipped (needs Xvfb and xev)'
  exit 0
fi
work=$(mktemp -d /tmp/tagsmith-bench.XXXXXX)
# Xvfb picks a free display itself and names it once it is ready.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
xev_pid=""
app=""
finish() {
  [[ -n $app ]] && kill "$app" 2>/dev/null
  [[ -n $xev_pid ]] && kill "$xev_pid" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
  return 0
}
trap finish EXIT
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
if [[ ! -s $work/display ]]; then
  echo 'start window to main window: the virtual display did not start'
  exit 0
fi
export DISPLAY=:$(<"$work/display")

# Times each map event as it arrives (microseconds since the epoch).
stdbuf -oL xev -root -event substructure 2>/dev/null | while IFS= read -r line; do
  [[ $line == MapNotify* ]] && echo "${EPOCHREALTIME/./}"
done >"$work/maps" &
xev_pid=$!
sleep 0.3

gaps=()
for run in $(seq "$display_runs"); do
  mkdir -p "$work/$run/app" "$work/$run/c"
  seen=$(wc -l <"$work/maps")
  TAGSMITH_APPDIR="$work/$run/app" TAGSMITH_DRIVES="c=$work/$run/c;z=/" QT_QPA_PLATFORM=xcb \
    "$build/tagsmith" >/dev/null 2>&1 &
  app=$!
  for _ in $(seq 120); do
    [[ $(wc -l <"$work/maps") -ge $((seen + 2)) ]] && break
    sleep 0.1
  done
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  app=""
  mapfile -t maps < <(tail -n +"$((seen + 1))" "$work/maps")
  [[ ${#maps[@]} -ge 2 ]] && gaps+=($(( maps[1] - maps[0] )))
done
if [[ ${#gaps[@]} -eq 0 ]]; then
  echo 'start window to main window: no map events seen'
  exit 0
fi
# Median, least and greatest gap in milliseconds.
read -r mid least most < <(printf '%s\n' "${gaps[@]}" | sort -n | awk '{a[NR] = $1}
  END {printf "%.1f %.1f %.1f\n", (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2) / 1000, a[1] / 1000, a[NR] / 1000}')
printf 'start window to main window        %8.1f ms  (%.1f to %.1f ms over %d runs)\n' "$mid" "$least" "$most" "${#gaps[@]}"
