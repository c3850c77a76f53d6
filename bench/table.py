#!/usr/bin/env python3
"""Prints the speed-target table of bench/README.md from the JSON output of
complete_state_bench (and, optionally, hostile_sweep_bench):

    ./build/bin/complete_state_bench --benchmark_format=json > states.json
    ./build/bin/hostile_sweep_bench --benchmark_format=json > sweep.json
    python3 bench/table.py [--medians] states.json [sweep.json]

One row per method and state: processor time per call in ns and in E, and the
relation calls of one call in the shipped and the literal configuration; with
--medians, one row per method, the median of its states.
E is the smallest unit any benchmark of the run measured."""
import json
import statistics
import sys

TARGETS = {"F_DBRH2AH": 2.5, "F_AH2DP": 15, "F_DBAH2WB": 15,
           "C_DBWB": 150, "C_WBSV": 150, "C_RHWB": 150}
STATE_NAMES = {"20C_50pct": "20 °C / 50 %", "m10C_80pct": "−10 °C / 80 %", "35C_60pct": "35 °C / 60 %",
               "5C_30pct": "5 °C / 30 %", "28C_90pct": "28 °C / 90 %"}


def target(method):
    if method in TARGETS:
        return TARGETS[method]
    return None if method == "C_ENWB" else 40


def print_states(runs, unit):
    print("| method | state | target (E) | ns | E | relation calls, shipped | relation calls, literal |")
    print("|---|---|---|---|---|---|---|")
    for b in runs:
        name = b["name"]
        if "/" not in name:
            continue
        method, state = name.split("/", 1)
        t = target(method)
        ns = b.get("ns", float("nan"))
        print(f"| {method} | {STATE_NAMES.get(state, state)} | {'' if t is None else t} | {ns:,.0f} | "
              f"{ns / unit:,.1f} | {b.get('calls_fast', 0):.0f} | {b.get('calls_literal', 0):.0f} |")


def print_medians(runs, unit):
    by_method = {}
    for b in runs:
        if "/" in b["name"]:
            by_method.setdefault(b["name"].split("/", 1)[0], []).append(b)
    print("| method | target (E) | ns | E | relation calls, shipped | relation calls, literal |")
    print("|---|---|---|---|---|---|")
    for method, states in by_method.items():
        t = target(method)
        ns = statistics.median(b.get("ns", float("nan")) for b in states)
        fast = statistics.median(b.get("calls_fast", 0) for b in states)
        literal = statistics.median(b.get("calls_literal", 0) for b in states)
        print(f"| `{method}` | {'' if t is None else t} | {ns:,.0f} | {ns / unit:,.1f} | {fast:.0f} | {literal:.0f} |")


def main():
    args = [a for a in sys.argv[1:] if a != "--medians"]
    runs = json.load(open(args[0]))["benchmarks"]
    unit = min(b["ns"] / b["E"] for b in runs if b.get("E"))
    print(f"E = {unit:.2f} ns\n")
    if "--medians" in sys.argv:
        print_medians(runs, unit)
    else:
        print_states(runs, unit)
    if len(args) > 1:
        sweep = json.load(open(args[1]))["benchmarks"][0]
        ms = sweep["slowest_ms"]
        print(f"\nHostile-input sweep: {sweep['calls']:.0f} calls, slowest {ms:,.1f} ms "
              f"({ms * 1e6 / unit:,.0f} E): {sweep.get('label', '')}")


if __name__ == "__main__":
    main()
