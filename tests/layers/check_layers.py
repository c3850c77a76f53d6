#!/usr/bin/env python3
"""Checks that every include between the product's folders points downwards.

Each folder has a layer; a file may include files of its own folder and of
the folders its layer lists below, never of a folder above it or beside it
(two front ends share code only through a lower layer). Outside engine/, only
the engine's two public headers may be included, and outside processes/ only
its public header. Folder-level cycles are
reported as well, so a wrong table cannot hide one.

    check_layers.py [source root]       exit 0 when clean, 1 with a list of faults
"""
import os
import re
import sys

# folder -> folders it may include from (besides itself)
ALLOWED = {
    "base": [],
    "platform/system": [],
    "common": ["platform/system"],
    "engine": ["base", "common", "platform/system"],
    "processes": ["engine"],
    "app/model": ["processes", "engine", "base"],
    "app/chart": ["app/model", "processes", "engine", "base"],
    "app/web": ["app/model", "app/chart", "processes", "engine", "base"],
    "app/cli": ["app/model", "app/chart", "processes", "engine", "base", "common"],
    "platform/ui": ["base", "platform/system"],
    "platform/ui/qt": ["platform/ui", "base", "platform/system"],
    "platform/ui/win32": ["platform/ui", "base", "platform/system"],
    "app/window": ["app/model", "app/chart", "processes", "platform/ui", "engine", "base", "common",
                   "platform/system"],
    "tools": ["platform/system", "common"],
}
ENGINE_PUBLIC = {"HygrelClass.h", "vapcore.h"}
PROCESSES_PUBLIC = {"vapcore_processes.h"}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".c", ".inc", ".def")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def folder_of(rel):
    """The most specific layer folder holding the file at `rel`, or None."""
    parts = rel.split("/")[:-1]
    while parts:
        candidate = "/".join(parts)
        if candidate in ALLOWED:
            return candidate
        parts.pop()
    return None


def source_files(root):
    for folder in ALLOWED:
        top = os.path.join(root, folder)
        for dirpath, _, names in os.walk(top):
            for name in names:
                if name.endswith(SOURCE_SUFFIXES):
                    rel = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")
                    if folder_of(rel) == folder:
                        yield rel


def resolve(root, including, target, by_suffix):
    """The file an include names: beside the includer first, else the one file
    in the tree whose path ends with the included path."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), target)).replace(os.sep, "/")
    if os.path.isfile(os.path.join(root, beside)):
        return [beside]
    return by_suffix.get(target, []) or [p for p in by_suffix.get(os.path.basename(target), [])
                                         if p.endswith("/" + target)]


def check(root):
    files = sorted(set(source_files(root)))
    by_suffix = {}
    for rel in files:
        by_suffix.setdefault(os.path.basename(rel), []).append(rel)
        by_suffix.setdefault(rel, []).append(rel)
    faults, edges = [], {}
    for rel in files:
        here = folder_of(rel)
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for target in INCLUDE.findall(text):
            found = resolve(root, rel, target, by_suffix)
            if not found:
                continue  # generated in the build tree, or a system header in quotes
            there_all = {folder_of(p) for p in found}
            if here in there_all:
                continue
            if len(there_all) > 1:
                faults.append(f"{rel}: \"{target}\" is ambiguous: {sorted(found)}")
                continue
            there = there_all.pop()
            edges.setdefault(here, set()).add(there)
            if there not in ALLOWED[here]:
                faults.append(f"{rel}: includes \"{target}\" from {there}/, which {here}/ may not use")
            elif there == "engine" and os.path.basename(found[0]) not in ENGINE_PUBLIC:
                faults.append(f"{rel}: includes the engine's internal header \"{target}\"")
            elif there == "processes" and os.path.basename(found[0]) not in PROCESSES_PUBLIC:
                faults.append(f"{rel}: includes the processes' internal header \"{target}\"")
    faults += [f"folders include each other in a cycle: {' -> '.join(c)}" for c in cycles(edges)]
    return faults


def cycles(edges):
    found, state = [], {}

    def visit(node, path):
        state[node] = "open"
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == "open":
                found.append(path[path.index(nxt):] + [nxt])
            elif nxt not in state:
                visit(nxt, path + [nxt])
        state[node] = "done"

    for node in sorted(edges):
        if node not in state:
            visit(node, [node])
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    faults = check(os.path.abspath(root))
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layers")
        return 1
    print("every include points downwards")
    return 0


if __name__ == "__main__":
    sys.exit(main())
