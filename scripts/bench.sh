#!/usr/bin/env bash
# Measures the camera and the frame loop against baselines run side by side,
# and prints one table of ratios of medians.
# Usage: scripts/bench.sh   (BENCH_ROUNDS=5, BENCH_WARMUP_MS=2000,
#                            BENCH_MEASURE_MS=5000 set the frame-rate rounds)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

rounds=${BENCH_ROUNDS:-5}
warmup_ms=${BENCH_WARMUP_MS:-2000}
measure_ms=${BENCH_MEASURE_MS:-5000}

ensure_packages "${build_packages[@]}" "${test_packages[@]}" clang
cd "$repo_root"
build_preset ci >/dev/null
build_preset clang >/dev/null
bin=$repo_root/build/ci

echo "Machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), load $(cut -d' ' -f1-3 /proc/loadavg)"
for preset in ci clang; do
    compiler=$(grep -m1 CMAKE_CXX_COMPILER: "build/$preset/CMakeCache.txt" | cut -d= -f2)
    echo
    echo "== Camera and matrix, built by $("$compiler" --version | head -n 1)"
    echo "   (Google Benchmark, medians of 10 interleaved repetitions)"
    "build/$preset/bench/camera_bench" --benchmark_repetitions=10 \
        --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
        2>/dev/null | sed -n '/^ratio of median times/,$p'
done

# The frame loop: vistrel, the scene without a camera, and the bare loop run
# at the same time, each in its own Xvfb with frame_counter preloaded; the
# order they start in turns from round to round.
work=$(mktemp -d)
pids=()
cleanup() {
    if [ "${#pids[@]}" -gt 0 ]; then
        kill "${pids[@]}" 2>/dev/null || true
    fi
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

programs=(vistrel scene bare)
declare -A binary=([vistrel]=$bin/app/vistrel [scene]=$bin/bench/scene_baseline
                   [bare]=$bin/bench/bare_loop)
for round in $(seq "$rounds"); do
    pids=()
    order=("${programs[@]:$(((round - 1) % 3))}" "${programs[@]:0:$(((round - 1) % 3))}")
    for name in "${order[@]}"; do
        start_xvfb "$work/$name.xvfb.log"
        pids+=("$xvfb_pid")
        rm -f "$work/$name.$round"
        DISPLAY=$xvfb_display LD_PRELOAD=$bin/bench/libframe_counter.so \
            FRAME_COUNTER_OUT=$work/$name.$round FRAME_COUNTER_WARMUP_MS=$warmup_ms \
            FRAME_COUNTER_MEASURE_MS=$measure_ms "${binary[$name]}" &
        pids+=("$!")
    done
    for _ in $(seq $(((warmup_ms + measure_ms) / 100 + 300))); do
        [ -s "$work/vistrel.$round" ] && [ -s "$work/scene.$round" ] && [ -s "$work/bare.$round" ] &&
            break
        sleep 0.1
    done
    kill "${pids[@]}" 2>/dev/null || true
    wait 2>/dev/null || true
    for name in "${programs[@]}"; do
        [ -s "$work/$name.$round" ] || { echo "error: $name reported no frames in round $round" >&2; exit 1; }
    done
done

# One line per round: fps and peak memory of the three programs.
for round in $(seq "$rounds"); do
    for name in "${programs[@]}"; do
        awk '{printf "%s %s ", $6, $8}' "$work/$name.$round"
    done
    echo
done >"$work/rounds"

echo
echo "== Frame loop ($rounds rounds of ${measure_ms} ms after ${warmup_ms} ms, three programs at once)"
awk -v rounds="$rounds" '
    function median(values, n,    i, j, t) {
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++)
            if (values[j] < values[i]) { t = values[i]; values[i] = values[j]; values[j] = t }
        return n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
    }
    {
        vf[NR] = $1; vm[NR] = $2; sf[NR] = $3; sm[NR] = $4; bf[NR] = $5; bm[NR] = $6
        fvs[NR] = $1 / $3; fvb[NR] = $1 / $5; fsb[NR] = $3 / $5
        mvs[NR] = $2 / $4; mvb[NR] = $2 / $6; msb[NR] = $4 / $6
    }
    END {
        printf "%-46s %8s  %s\n", "median of per-round ratios", "ratio", "target"
        r = median(fvs, NR); printf "%-46s %8.3f  %-20s %s\n", "frame rate: vistrel / scene baseline", r, ">= 0.97", (r >= 0.97 ? "met" : "MISSED")
        printf "%-46s %8.3f\n", "frame rate: vistrel / bare loop", median(fvb, NR)
        printf "%-46s %8.3f\n", "frame rate: scene baseline / bare loop", median(fsb, NR)
        r = median(mvs, NR); printf "%-46s %8.3f  %-20s %s\n", "peak memory: vistrel / scene baseline", r, "<= 1.02", (r <= 1.02 ? "met" : "MISSED")
        printf "%-46s %8.3f\n", "peak memory: vistrel / bare loop", median(mvb, NR)
        printf "%-46s %8.3f\n", "peak memory: scene baseline / bare loop", median(msb, NR)
        printf "\nmedians: vistrel %.0f fps, %.0f KiB; scene baseline %.0f fps, %.0f KiB; bare loop %.0f fps, %.0f KiB\n", median(vf, NR), median(vm, NR), median(sf, NR), median(sm, NR), median(bf, NR), median(bm, NR)
    }' "$work/rounds"
