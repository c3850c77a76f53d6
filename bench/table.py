#!/usr/bin/env python3
"""Prints the speed-target table of bench/README.md from the JSON output of
complete_state_bench (and, optionally, hostile_sweep_bench):

    ./build/bin/complete_state_bench --benchmark_format=json > states.json
    ./build/bin/hostile_sweep_bench --benchmark_format=json > sweep.json
    python3 bench/table.py [--states] states.json [sweep.json]

By default one row per method: the mean and the worst of its states in E
(the worst state named), and the relation calls of one call in the shipped
and the literal configuration, mean and worst. With --states, one row per
method and state instead. E is the smallest unit any benchmark of the run
measured; every figure is recomputed in it."""
import json
import statistics
import sys

# Targets in E: (mean of the states, worst of the states); None where none is set.
TARGETS = {"F_DBRH2AH": (2.5, None), "F_AH2DP": (15, None), "F_DBAH2WB": (15, None),
           "C_DBWB": (150, None), "C_WBSV": (150, None), "C_RHWB": (150, None),
           "C_RHEN": (40, None), "C_RHSV": (40, None), "C_ENWB": (None, None)}
DEFAULT_TARGET = (40, 150)
STATE_NAMES = {"20C_50pct": "20 °C / 50 %", "m10C_80pct": "−10 °C / 80 %", "35C_60pct": "35 °C / 60 %",
               "5C_30pct": "5 °C / 30 %", "28C_90pct": "28 °C / 90 %", "40C_20pct": "40 °C / 20 %",
               "0C_100pct": "0 °C / 100 %", "15C_70pct": "15 °C / 70 %"}
SUMMARY = "eight_states"


def target(method):
    return TARGETS.get(method, DEFAULT_TARGET)


def shown(value):
    return "" if value is None else f"{value:g}"


def state_runs(runs):
    """(method, state, run) of every per-state benchmark."""
    for b in runs:
        parts = b["name"].split("/")
        if len(parts) >= 2 and parts[1] != SUMMARY and "ns" in b:
            yield parts[0], parts[1], b


def print_states(runs, unit):
    print("| method | state | target mean (E) | ns | E | relation calls, shipped | relation calls, literal |")
    print("|---|---|---|---|---|---|---|")
    for method, state, b in state_runs(runs):
        ns = b["ns"]
        print(f"| {method} | {STATE_NAMES.get(state, state)} | {shown(target(method)[0])} | {ns:,.0f} | "
              f"{ns / unit:,.1f} | {b.get('calls_fast', 0):.0f} | {b.get('calls_literal', 0):.0f} |")


def print_summary(runs, unit):
    by_method = {}
    for method, state, b in state_runs(runs):
        by_method.setdefault(method, []).append((state, b))
    print("| method | states | target mean / worst (E) | mean E | worst E | worst state | "
          "relation calls, shipped (mean / worst) | literal (mean / worst) |")
    print("|---|---|---|---|---|---|---|---|")
    for method, states in by_method.items():
        es = [(b["ns"] / unit, state) for state, b in states]
        fast = [b.get("calls_fast", 0) for _, b in states]
        literal = [b.get("calls_literal", 0) for _, b in states]
        worst_e, worst_state = max(es)
        mean_target, worst_target = target(method)
        print(f"| `{method}` | {len(states)} | {shown(mean_target)} / {shown(worst_target)} | "
              f"{statistics.mean(e for e, _ in es):,.1f} | {worst_e:,.1f} | {STATE_NAMES.get(worst_state, worst_state)} | "
              f"{statistics.mean(fast):.1f} / {max(fast):.0f} | {statistics.mean(literal):.0f} / {max(literal):.0f} |")


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    runs = json.load(open(args[0]))["benchmarks"]
    unit = min(b["ns"] / b["E"] for b in runs if b.get("E") and b.get("ns"))
    print(f"E = {unit:.2f} ns\n")
    if "--states" in sys.argv:
        print_states(runs, unit)
    else:
        print_summary(runs, unit)
    if len(args) > 1:
        sweep = json.load(open(args[1]))["benchmarks"][0]
        ms = sweep["slowest_ms"]
        print(f"\nHostile-input sweep: {sweep['calls']:.0f} calls, slowest {ms:,.1f} ms "
              f"({ms * 1e6 / unit:,.0f} E): {sweep.get('label', '')}")


if __name__ == "__main__":
    main()
