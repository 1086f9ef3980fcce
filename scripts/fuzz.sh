#!/usr/bin/env bash
# Builds every libFuzzer program (clang; the libraries they call are instrumented too) in
# build-fuzz/ and runs each one on its kept corpus folder.
#
#   scripts/fuzz.sh [--time SECONDS | --runs N] [--workers W] [--minimize] [NAME...]
#
#   --time S     run each target for S seconds (default 60)
#   --runs N     run each target for N executions instead (e.g. 10000000)
#   --workers W  W processes per target at once, sharing its corpus folder and picking up each
#                other's finds; --runs N is the total, split among them (default 1)
#   --minimize   afterwards, merge what the run found into the kept corpus folder, keeping only
#                inputs that add coverage (the folder stays small)
#   NAME...      only these targets (default: all, listed in build-fuzz/fuzzers.txt)
#
# The kept corpus folders (tests/*/fuzz_corpus, tests/session/corpus) are only read; new inputs
# go to build-fuzz/corpus/NAME/. A crash is written to build-fuzz/crashes/NAME/: fix it, then
# copy the input into the kept corpus folder, where the NAME-replay test of every normal build
# replays it. The last lines give executions, edges (cov) and features (ft) per target.
set -euo pipefail
cd "$(dirname "$0")/.."

time_s=60
runs=""
workers=1
minimize=0
names=()
while [ $# -gt 0 ]; do
  case "$1" in
    --time) time_s="$2"; shift ;;
    --runs) runs="$2"; shift ;;
    --workers) workers="$2"; shift ;;
    --minimize) minimize=1 ;;
    -h|--help) sed -n '2,19p' "$0"; exit 0 ;;
    -*) echo "unknown option: $1" >&2; exit 2 ;;
    *) names+=("$1") ;;
  esac
  shift
done

bash scripts/install-deps.sh
CXX=clang++ CC=clang cmake -S . -B build-fuzz -G Ninja -DDORAVA_FUZZ=ON \
  -DDORAVA_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
list=build-fuzz/fuzzers.txt
if [ ${#names[@]} -eq 0 ]; then
  mapfile -t names < <(cut -d' ' -f1 "$list")
fi
cmake --build build-fuzz -j "$(nproc)" --target "${names[@]}"

export QT_QPA_PLATFORM=offscreen
# Leak checks stay on; the one-time allocations of Qt's plugins are known, see lsan.supp.
# Leaks are checked after every input that allocated more than it freed (libFuzzer does that),
# which names the input. The check at exit is off: it would only find the one-time caches of Qt
# that scripts/lsan.supp lists, and with the fast unwinder their stacks are too short to match.
# Qt's libraries are built without frame pointers, so beyond its first frame an allocation's
# stack is read from whatever lies on the stack: new noise nearly every time, and ASan keeps
# every distinct stack for the life of the process. A long run then spent a third of its time
# storing stacks and grew past a gigabyte. The runs keep one frame per allocation and let freed
# memory be reused after 16 MB of later frees instead of 256 MB (fewer cache misses; a freed
# block still stays poisoned until 16 MB more have been freed). For whole stacks, run the program
# on the saved input without these options.
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:malloc_context_size=1:quarantine_size_mb=16"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0:leak_check_at_exit=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
summary=()
status=0
for name in "${names[@]}"; do
  read -r _ program corpus < <(grep "^$name " "$list")
  work="build-fuzz/corpus/$name"
  crashes="build-fuzz/crashes/$name"
  log="build-fuzz/$name.log"
  mkdir -p "$work" "$crashes"
  limit=(-max_total_time="$time_s")
  [ -n "$runs" ] && limit=(-runs="$(( (runs + workers - 1) / workers ))")
  echo "== $name (${limit[*]}, $workers worker(s))"
  pids=()
  logs=()
  for ((w = 1; w <= workers; w++)); do
    wlog="$log"
    [ "$workers" -gt 1 ] && wlog="build-fuzz/$name.$w.log"
    logs+=("$wlog")
    "$program" "${limit[@]}" -timeout=10 -rss_limit_mb=4096 -max_len=8192 -seed="$((RANDOM + w))" \
      -print_final_stats=1 -artifact_prefix="$crashes/" "$work" "$corpus" >"$wlog" 2>&1 &
    pids+=($!)
  done
  for ((w = 0; w < workers; w++)); do
    if ! wait "${pids[$w]}"; then
      echo "   FAILED: see ${logs[$w]} and $crashes/" >&2
      status=1
    fi
  done
  # Executions add up over the workers; edges and features are the best worker's.
  execs=0 cov=0 ft=0 rate=0
  for wlog in "${logs[@]}"; do
    done_line=$(grep -E '^#[0-9]+.*(DONE|pulse|NEW|REDUCE|INITED)' "$wlog" | tail -1 || true)
    e=$(grep -E '^stat::number_of_executed_units' "$wlog" | awk '{print $2}' || true)
    c=$(echo "$done_line" | sed -n 's/.*cov: \([0-9]*\).*/\1/p')
    f=$(echo "$done_line" | sed -n 's/.*ft: \([0-9]*\).*/\1/p')
    r=$(grep -E '^stat::average_exec_per_sec' "$wlog" | awk '{print $2}' || true)
    execs=$((execs + ${e:-0}))
    rate=$((rate + ${r:-0}))
    [ "${c:-0}" -gt "$cov" ] && cov=$c
    [ "${f:-0}" -gt "$ft" ] && ft=$f
  done
  summary+=("$name execs=$execs cov=$cov ft=$ft exec/s=$rate")
  if [ "$minimize" = 1 ]; then
    tmp=$(mktemp -d)
    "$program" -merge=1 -max_len=8192 "$tmp" "$corpus" "$work" >>"$log" 2>&1 || true
    find "$corpus" -type f ! -name 'crash-*' -delete  # kept crash inputs stay
    cp "$tmp"/* "$corpus"/ 2>/dev/null || true
    rm -rf "$tmp"
  fi
done
printf '%s\n' "${summary[@]}"
exit $status
