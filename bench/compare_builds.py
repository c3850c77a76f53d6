#!/usr/bin/env python3
"""Times the engine's benchmarks of two builds in one sitting and compares them in E.

    python3 bench/compare_builds.py BEFORE_BIN AFTER_BIN [--runs 7] [--benches core_bench,search_bench]

Each run starts both builds' programs one after the other (before, after,
before, ...), so a change in the machine's load falls on both alike; the table
gives the median E of each benchmark over the runs and the change in per cent.
For benchmarks named METHOD/STATE (complete_state_bench: F_ and C_ methods) it then gives, per
method, the mean and the worst over the states both builds time of those
medians, and the relation calls of one call (shipped configuration).
"""
import argparse
import json
import statistics
import subprocess
import sys

SUMMARY = "eight_states"


def run(program, min_time):
    out = subprocess.run([program, "--benchmark_format=json", f"--benchmark_min_time={min_time}"],
                         check=True, capture_output=True, text=True).stdout
    return {b["name"]: b for b in json.loads(out)["benchmarks"] if "E" in b}


def per_state(samples):
    """{method: {state: (median E, calls)}} of the METHOD/STATE benchmarks."""
    methods = {}
    for name, runs in samples.items():
        parts = name.split("/")
        if len(parts) != 2 or parts[1] == SUMMARY or not parts[0].startswith(("F_", "C_")):
            continue
        e = statistics.median(r["E"] for r in runs)
        methods.setdefault(parts[0], {})[parts[1]] = (e, runs[0].get("calls_fast", float("nan")))
    return methods


def print_summary(samples):
    before, after = per_state(samples["before"]), per_state(samples["after"])
    rows = [(m, sorted(set(before[m]) & set(after[m]))) for m in before if m in after]
    rows = [(m, states) for m, states in rows if states]
    if not rows:
        return
    print("per method over the states both time: mean and worst of the median E, relation calls (shipped)")
    print(f"{'method':12} {'states':>6} {'mean before':>12} {'mean after':>11} {'change':>8} "
          f"{'worst before':>13} {'worst after':>12} {'change':>8} {'calls before':>13} {'calls after':>12}")
    for method, states in rows:
        def figures(side):
            es = [side[method][s][0] for s in states]
            calls = [side[method][s][1] for s in states]
            return statistics.mean(es), max(es), statistics.mean(calls)
        mb, wb, cb = figures(before)
        ma, wa, ca = figures(after)
        print(f"{method:12} {len(states):6d} {mb:12.2f} {ma:11.2f} {(ma - mb) / mb * 100:+7.1f}% "
              f"{wb:13.2f} {wa:12.2f} {(wa - wb) / wb * 100:+7.1f}% {cb:13.1f} {ca:12.1f}")
    print()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--benches", default="core_bench,search_bench,complete_state_bench")
    parser.add_argument("--min-time", default="0.05")
    parser.add_argument("--limit", type=float, default=5.0, help="per cent over which a change is flagged")
    args = parser.parse_args()
    worst = 0.0
    for bench in args.benches.split(","):
        samples = {"before": {}, "after": {}}
        for _ in range(args.runs):
            for side in ("before", "after"):
                for name, b in run(f"{getattr(args, side)}/{bench}", args.min_time).items():
                    samples[side].setdefault(name.replace("/iterations:1", ""), []).append(b)
        print(f"{bench}: median E of {args.runs} runs")
        print(f"{'benchmark':58} {'before':>9} {'after':>9} {'change':>8}")
        for name, before in samples["before"].items():
            if name not in samples["after"] or name.endswith("/" + SUMMARY):
                continue
            b = statistics.median(r["E"] for r in before)
            a = statistics.median(r["E"] for r in samples["after"][name])
            change = (a - b) / b * 100.0 if b else 0.0
            worst = max(worst, change)
            flag = "  <-- over the limit" if change > args.limit else ""
            print(f"{name:58} {b:9.3f} {a:9.3f} {change:+7.1f}%{flag}")
        print()
        print_summary(samples)
    print(f"largest slow-down: {worst:+.1f}%")
    return 0


if __name__ == "__main__":
    sys.exit(main())
