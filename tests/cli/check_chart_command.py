#!/usr/bin/env python3
"""Runs `vapcore chart` with a process of three marks in both languages and
reads each picture with a real XML parser: it parses, its size and viewBox
are the ones asked for, the saturation curve lies inside the picture, the
trail joins the marks in the order given, and the last mark's values are
written in the chosen language and unit."""
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"
MARKS = ["DB=30,RH=40", "DB=20,RH=60", "DB=25,RH=50"]

CASES = [
    # options, the last mark's first and fourth value lines
    (["--english"], "DB 25.00 °C", "H 50.30 kJ/kg"),
    (["--japanese", "--units", "MKS"], "乾球温度 25.00 °C", "比エンタルピ 12.01 kcal/kg"),
]


def points(polyline):
    return [tuple(map(float, pair.split(","))) for pair in polyline.get("points").split()]


def check(tool, folder, index, case):
    options, first_line, enthalpy_line = case
    path = os.path.join(folder, "chart%d.svg" % index)
    args = [tool, "chart", "-o", path, "--size", "900x700"] + options
    for mark in MARKS:
        args += ["--mark", mark]
    subprocess.run(args, check=True)
    root = ET.parse(path).getroot()
    problems = []
    if root.tag != SVG + "svg":
        problems.append("root is %s" % root.tag)
    if (root.get("width"), root.get("height"), root.get("viewBox")) != ("900", "700", "0 0 900 700"):
        problems.append("size %s x %s, viewBox %s" % (root.get("width"), root.get("height"), root.get("viewBox")))
    lines = {}
    for p in root.iter(SVG + "polyline"):
        lines.setdefault(p.get("class"), []).append(points(p))
    saturation = lines.get("saturation", [])
    if len(saturation) != 1 or len(saturation[0]) < 16:
        problems.append("saturation curve missing or too coarse")
    elif not all(0 <= x <= 900 and 0 <= y <= 700 for x, y in saturation[0]):
        problems.append("saturation curve leaves the picture")
    trail = lines.get("trail", [])
    if len(trail) != 1 or len(trail[0]) != 3:
        problems.append("trail: %r" % trail)
    else:
        # DB 30, then 20, then 25: right, left, middle.
        xs = [x for x, _ in trail[0]]
        if not xs[1] < xs[2] < xs[0]:
            problems.append("trail out of order: %r" % xs)
    values = [t.text for t in root.iter(SVG + "text") if t.get("class") == "state-values"]
    if len(values) != 7 or values[0] != first_line or values[3] != enthalpy_line:
        problems.append("state values: %r" % values)
    return ["%s: %s" % (path, p) for p in problems]


def main():
    tool, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    problems = []
    for index, case in enumerate(CASES):
        problems += check(tool, folder, index, case)
    for p in problems:
        print(p)
    print("%d pictures checked, %d problems" % (len(CASES), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
