#!/usr/bin/env python3
"""Runs the chart tool for both languages and unit systems and checks each
SVG document with a real XML parser: it parses, its size and viewBox agree,
the saturation curve and the lines of constant property are there with
points inside the picture, and the titles and the marked state's values are
written in the chosen language and unit."""
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"

CASES = [
    # arguments, title, dry-bulb axis title, enthalpy unit
    ([], "空気線図 (101.325 kPa)", "乾球温度 [°C]", "比エンタルピ [kJ/kg]", "乾球温度 25.00 °C"),
    (["--english"], "Psychrometric chart (101.325 kPa)", "Dry-bulb temperature [°C]",
     "Specific enthalpy [kJ/kg]", "DB 25.00 °C"),
    (["--english", "--mks"], "Psychrometric chart (760 mmHg)", "Dry-bulb temperature [°C]",
     "Specific enthalpy [kcal/kg]", "DB 25.00 °C"),
    (["--mks", "--pressure=626.48"], "空気線図 (626.48 mmHg)", "乾球温度 [°C]",
     "比エンタルピ [kcal/kg]", "乾球温度 25.00 °C"),
]


def check(tool, folder, index, case):
    args, title, axis, enthalpy, first_value = case
    path = os.path.join(folder, "chart%d.svg" % index)
    subprocess.run([tool, path, "--state=20,60", "--state=25,50"] + args, check=True)
    root = ET.parse(path).getroot()
    problems = []
    if root.tag != SVG + "svg":
        problems.append("root is %s" % root.tag)
    width, height = float(root.get("width")), float(root.get("height"))
    if root.get("viewBox") != "0 0 %g %g" % (width, height):
        problems.append("viewBox %s" % root.get("viewBox"))

    def polylines(cls):
        return [p for p in root.iter(SVG + "polyline") if p.get("class") == cls]

    def points(p):
        return [tuple(map(float, pair.split(","))) for pair in p.get("points").split()]

    saturation = polylines("saturation")
    if len(saturation) != 1 or len(points(saturation[0])) < 16:
        problems.append("saturation curve missing or too coarse")
    for cls, least in (("relative-humidity", 9), ("wet-bulb", 8), ("enthalpy", 6), ("volume", 15)):
        if len(polylines(cls)) < least:
            problems.append("%d %s lines" % (len(polylines(cls)), cls))
    for p in root.iter(SVG + "polyline"):
        for x, y in points(p):
            if not (0 <= x <= width and 0 <= y <= height):
                problems.append("%s point %g,%g outside" % (p.get("class"), x, y))
                break
    texts = {}
    for t in root.iter(SVG + "text"):
        texts.setdefault(t.get("class"), []).append(t.text)
    for cls, wanted in (("title", title), ("axis-title", axis), ("legend", enthalpy),
                        ("state-values", first_value)):
        if wanted not in texts.get(cls, []):
            problems.append("no %s text %r in %r" % (cls, wanted, texts.get(cls)))
    if len(texts.get("state-values", [])) != 7:
        problems.append("state values: %r" % texts.get("state-values"))
    if "50%" not in texts.get("label", []):
        problems.append("no label of the 50 % line")
    return ["%s: %s" % (path, p) for p in problems]


def main():
    tool, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    problems = []
    for index, case in enumerate(CASES):
        problems += check(tool, folder, index, case)
    for p in problems:
        print(p)
    print("%d documents checked, %d problems" % (len(CASES), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
