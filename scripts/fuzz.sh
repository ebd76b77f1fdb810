#!/usr/bin/env bash
# Builds Branwick's libFuzzer harnesses with clang (build-fuzz/, BRANWICK_FUZZ=ON) and runs each for the
# given number of seconds, one job at a time. New crashing inputs land in build-fuzz/fuzz-findings/<path>/;
# once understood and fixed, copy them into fuzz/corpus/<path>/, where the fuzz_corpus_replay test keeps
# replaying them.
#   scripts/fuzz.sh [SECONDS] [PATH...]     PATH: macro_check, drop, plister (default: all three)
# With FUZZ_KEEP_GOING=1 a run goes on after a finding (libFuzzer's fork mode, one job) and keeps them all.
set -euo pipefail

seconds=${1:-60}
shift || true
paths=("$@")
[ ${#paths[@]} -gt 0 ] || paths=(macro_check drop plister)

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BRANWICK_FUZZ_BUILD:-$root/build-fuzz}
command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is needed (apt-get install clang libclang-rt-14-dev)" >&2; exit 1; }

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DBRANWICK_FUZZ=ON -DBRANWICK_BUILD_TESTS=OFF -DBRANWICK_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target $(printf 'fuzz_%s ' "${paths[@]}") -j2

# Files the drop and plister paths write, on a memory file system: atomic writes flush every file.
scratch=$(mktemp -d "$( [ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}" )/branwick-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export BRANWICK_FUZZ_SCRATCH=$scratch

status=0
for path in "${paths[@]}"; do
    work=$build/fuzz-work/$path
    findings=$build/fuzz-findings/$path
    mkdir -p "$work" "$findings"
    seeds=("$root/fuzz/corpus/$path")
    [ "$path" = macro_check ] && seeds+=("$root/samples/installed" "$root/samples/new")
    echo "== $path: ${seconds}s"
    # The first folder collects the inputs that grow coverage; the kept corpus and samples only seed it.
    keep_going=()
    [ "${FUZZ_KEEP_GOING:-0}" = 1 ] && keep_going=(-fork=1 -ignore_crashes=1)
    "$build/fuzz/fuzz_$path" "${keep_going[@]}" -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=1024 \
        -dict="$root/fuzz/plist.dict" -artifact_prefix="$findings/" -print_final_stats=1 \
        "$work" "${seeds[@]}" 2>&1 | grep -E '^(#[0-9]+ +DONE|#[0-9]+: cov|INFO: fuzzed for|stat::number_of_executed_units|stat::peak_rss_mb|INFO: seed|Invariant broken|==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)' || status=1
done
echo "findings: $(find "$build/fuzz-findings" -type f | wc -l) file(s) in $build/fuzz-findings"
exit $status
