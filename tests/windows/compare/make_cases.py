#!/usr/bin/env python3
"""Writes the engine cases the Linux library and both Windows DLLs evaluate:
every F_ and C_ method in both unit modes, at inputs drawn from the ranges a
user types (a fixed seed, so the list is the same on every run).

    make_cases.py <cases> [<count>]
"""
import math
import random
import sys

# Ranges of each property, MKS units (EN in kcal/kg; PW and PA in mmHg).
RANGE = {
    "DB": (-20.0, 60.0), "RH": (1.0, 100.0), "AH": (0.0005, 0.03), "EN": (-4.0, 40.0),
    "WB": (-20.0, 40.0), "SV": (0.72, 0.98), "DP": (-20.0, 30.0), "PW": (0.5, 60.0), "PA": (700.0, 800.0),
}
HPA_PER_MMHG = 1.0 / 0.75006168
KJ_PER_KCAL = 4.1868

# Method, its inputs; the slow searches get fewer cases.
F_METHODS = [
    ("F_DB2PWS", ["DB"], 3), ("F_PAPW2AH", ["PA", "PW"], 3), ("F_PW2AH", ["PW"], 3), ("F_PAAH2PW", ["PA", "AH"], 3),
    ("F_ENDB2AH", ["EN", "DB"], 3), ("F_DBWB2AH", ["DB", "WB"], 1), ("F_DBSV2AH", ["DB", "SV"], 1),
    ("F_SVWB2AH", ["SV", "WB"], 1), ("F_DBRH2AH", ["DB", "RH"], 3), ("F_DBAH2EN", ["DB", "AH"], 3),
    ("F_DBAH2WB", ["DB", "AH"], 2), ("F_DBAH2SV", ["DB", "AH"], 3), ("F_WBAH2DB", ["WB", "AH"], 2),
    ("F_SVAH2DB", ["SV", "AH"], 3), ("F_ENAH2DB", ["EN", "AH"], 3), ("F_RHAH2DB", ["RH", "AH"], 2),
    ("F_RHEN2DB", ["RH", "EN"], 2), ("F_RHWB2DB", ["RH", "WB"], 1), ("F_RHSV2DB", ["RH", "SV"], 2),
    ("F_SVEN2DB", ["SV", "EN"], 2), ("F_DBAH2RH", ["DB", "AH"], 3), ("F_DBWB2RH", ["DB", "WB"], 3),
    ("F_DBAH2RV", ["DB", "AH"], 3), ("F_AH2DP", ["AH"], 2),
]
C_METHODS = [(name, [name[2:4], name[4:6]], w) for name, w in [
    ("C_DBRH", 2), ("C_DBAH", 2), ("C_DBEN", 2), ("C_DBWB", 1), ("C_DBSV", 1), ("C_RHAH", 1), ("C_RHEN", 1),
    ("C_RHWB", 1), ("C_RHSV", 1), ("C_AHEN", 2), ("C_AHWB", 1), ("C_AHSV", 2), ("C_ENWB", 1), ("C_ENSV", 1),
    ("C_WBSV", 1)]]


def value(rng, prop, mode):
    lo, hi = RANGE[prop]
    x = rng.uniform(lo, hi)
    if rng.random() < 0.3:  # values as typed: a few decimals
        x = round(x, rng.choice([0, 1, 2, 3, 5]))
    if mode == 1 and prop in ("PW", "PA"):
        x *= HPA_PER_MMHG
    if mode == 1 and prop == "EN":
        x *= KJ_PER_KCAL
    return x


def main():
    path = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 50000
    rng = random.Random(19)
    methods = F_METHODS + C_METHODS
    weights = [w for _, _, w in methods]
    total = sum(weights)
    with open(path, "w") as out:
        out.write("# method mode a [b]\n")
        written = 0
        for name, inputs, w in methods:
            share = max(2, math.ceil(count * w / total / 2))
            for mode in (0, 1):
                for _ in range(share):
                    args = " ".join(repr(value(rng, p, mode)) for p in inputs)
                    out.write(f"{name} {mode} {args}\n")
                    written += 1
    print(f"make_cases: {written} cases in {path}")


if __name__ == "__main__":
    main()
