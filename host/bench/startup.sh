#!/usr/bin/env bash
# Start-up benchmark of the desktop program: time from process start until the
# workbench has started (page loaded, every engine ready, the project shown), and the memory of all its processes (proportional set size, so
# pages shared between them count once). Prints figures; asserts nothing.
#
#   host/bench/startup.sh [build]   RUNS=5 (default), PLATFORM=xvfb|offscreen, QUARN_PROGRAM=<binary>
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/../.." && pwd)
program=${QUARN_PROGRAM:-"$root/$build/bin/quarn"}
runs=${RUNS:-5}
platform=${PLATFORM:-xvfb}
settle_s=${SETTLE_S:-3}

[ -x "$program" ] || { echo "startup.sh: $program is not built" >&2; exit 1; }

work=$(mktemp -d /tmp/quarn-bench.XXXXXX)
xvfb_pid=""
host_pid=""
cleanup() {
  [ -n "$host_pid" ] && kill -KILL -- "-$host_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/home/data" "$work/home/cache" "$work/home/config" "$work/home/runtime"
chmod 700 "$work/home/runtime"
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CACHE_HOME="$work/home/cache"
export XDG_CONFIG_HOME="$work/home/config" XDG_RUNTIME_DIR="$work/home/runtime"
unset QUARN_REMOTE_DEBUG_PORT QTWEBENGINE_REMOTE_DEBUGGING

if [ "$platform" = offscreen ]; then
  export QT_QPA_PLATFORM=offscreen
else
  unset QT_QPA_PLATFORM
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  export DISPLAY=":$(head -1 "$work/display")"
fi

# Sum of one smaps_rollup field (kB) over every process of a process group.
group_kb() {
  local group=$1 field=$2 total=0 pid value
  for pid in $(pgrep -g "$group"); do
    value=$(awk -v f="$field:" '$1 == f { print $2 }' "/proc/$pid/smaps_rollup" 2>/dev/null || true)
    total=$((total + ${value:-0}))
  done
  echo "$total"
}

# CPU time (ms) used so far by every process of a process group: a figure that stays
# meaningful when other work shares the machine.
group_cpu_ms() {
  local group=$1 ticks=0 pid fields
  for pid in $(pgrep -g "$group"); do
    fields=$(sed 's/^.*) //' "/proc/$pid/stat" 2>/dev/null) || continue
    ticks=$((ticks + $(echo "$fields" | awk '{ print $12 + $13 }')))
  done
  echo $((ticks * 1000 / $(getconf CLK_TCK)))
}

echo "Quarn desktop start-up ($platform, $runs runs, memory ${settle_s}s after the start; first run creates the profile)"
printf '%-5s %10s %10s %10s %10s %6s\n' run start_ms cpu_ms pss_MB rss_MB procs
loads=()
cpus=()
psss=()
for run in $(seq "$runs"); do
  fifo="$work/out.$run"
  mkfifo "$fifo"
  start_ns=$(date +%s%N)
  QUARN_REPORT_PAGE_LOAD=1 setsid "$program" >"$fifo" 2>/dev/null &
  host_pid=$!
  line=""
  read -r -t 60 line <"$fifo" || true
  end_ns=$(date +%s%N)
  if [ "$line" != "page-started ok" ]; then
    echo "run $run: no start reported (${line:-nothing})" >&2
    exit 1
  fi
  load_ms=$(( (end_ns - start_ns) / 1000000 ))
  cpu_ms=$(group_cpu_ms "$host_pid")
  sleep "$settle_s"
  pss=$(group_kb "$host_pid" Pss)
  rss=$(group_kb "$host_pid" Rss)
  procs=$(pgrep -g "$host_pid" | wc -l)
  printf '%-5s %10d %10d %10.1f %10.1f %6d\n' "$run" "$load_ms" "$cpu_ms" "$(awk -v k="$pss" 'BEGIN { print k / 1024 }')" "$(awk -v k="$rss" 'BEGIN { print k / 1024 }')" "$procs"
  loads+=("$load_ms")
  cpus+=("$cpu_ms")
  psss+=("$pss")
  kill -TERM -- "-$host_pid" 2>/dev/null || true
  wait "$host_pid" 2>/dev/null || true
  host_pid=""
done

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
printf 'median: start %s ms (cpu %s ms), memory %.1f MB (goals: start <= 1000 ms under Xvfb, memory <= 300 MB)\n' \
  "$(median "${loads[@]}")" "$(median "${cpus[@]}")" "$(awk -v k="$(median "${psss[@]}")" 'BEGIN { print k / 1024 }')"
