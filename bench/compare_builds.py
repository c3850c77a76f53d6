#!/usr/bin/env python3
"""Times the engine's benchmarks of two builds in one sitting and compares them in E.

    python3 bench/compare_builds.py BEFORE_BIN AFTER_BIN [--runs 7] [--benches core_bench,search_bench]

Each run starts both builds' programs one after the other (before, after,
before, ...), so a change in the machine's load falls on both alike; the table
gives the median E of each benchmark over the runs and the change in per cent.
"""
import argparse
import json
import statistics
import subprocess
import sys


def run(program, min_time):
    out = subprocess.run([program, "--benchmark_format=json", f"--benchmark_min_time={min_time}"],
                         check=True, capture_output=True, text=True).stdout
    return {b["name"]: b["E"] for b in json.loads(out)["benchmarks"] if "E" in b}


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
                for name, e in run(f"{getattr(args, side)}/{bench}", args.min_time).items():
                    samples[side].setdefault(name, []).append(e)
        print(f"{bench}: median E of {args.runs} runs")
        print(f"{'benchmark':58} {'before':>9} {'after':>9} {'change':>8}")
        for name, before in samples["before"].items():
            if name not in samples["after"]:
                continue
            b, a = statistics.median(before), statistics.median(samples["after"][name])
            change = (a - b) / b * 100.0 if b else 0.0
            worst = max(worst, change)
            flag = "  <-- over the limit" if change > args.limit else ""
            print(f"{name:58} {b:9.3f} {a:9.3f} {change:+7.1f}%{flag}")
        print()
    print(f"largest slow-down: {worst:+.1f}%")
    return 0


if __name__ == "__main__":
    sys.exit(main())
