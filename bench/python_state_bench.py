#!/usr/bin/env python3
"""Time vapcore.state over NumPy arrays of 100 000 pairs.

Usage: PYTHONPATH=build/python python3 bench/python_state_bench.py
           [--count N] [--repeat R] [--pairs db/rh,db/wb,...] [--limit SECONDS]

For each kind of pair (db/rh unless --pairs says otherwise) the pairs are
drawn once (a fixed seed, ordinary room and outdoor air: db -10 to 45 degC,
rh 5 to 100 %, other pairs taken from those states) and computed R times
through the C interface's array call; the best time is reported with the
time per state, beside the best time of the bare C array call on the same
arrays (what the package adds is the difference). With --limit the script
fails when the first kind of pair takes longer than that many seconds.
"""
import argparse
import ctypes
import os
import sys
import time

import numpy

import vapcore


def pairs(kind, count, generator):
    db = generator.uniform(-10.0, 45.0, count)
    rh = generator.uniform(5.0, 100.0, count)
    if kind == ("db", "rh"):
        return {"db": db, "rh": rh}
    full = vapcore.state(db=db, rh=rh)
    return {name: getattr(full, name) for name in kind}


def best_time(call, repeat):
    best = float("inf")
    for _ in range(repeat):
        start = time.perf_counter()
        call()
        best = min(best, time.perf_counter() - start)
    return best


def bare_c_call(given):
    """The C interface's array call on the same arrays, without the package."""
    (first, values1), (second, values2) = sorted(given.items(), key=lambda item: vapcore.PROPERTIES.index(item[0]))
    values1, values2 = numpy.ascontiguousarray(values1), numpy.ascontiguousarray(values2)
    states = numpy.empty((values1.size, 7))
    results = numpy.empty(values1.size, dtype=numpy.intc)
    pointer = lambda array: array.ctypes.data_as(ctypes.c_void_p)

    def call():
        vapcore._engine.vapcore_states(vapcore.PROPERTIES.index(first), pointer(values1),
                                       vapcore.PROPERTIES.index(second), pointer(values2), values1.size, 1,
                                       760.0, pointer(states), pointer(results))
    return call


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--count", type=int, default=100_000)
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--pairs", default="db/rh")
    parser.add_argument("--limit", type=float, default=None)
    options = parser.parse_args()

    generator = numpy.random.default_rng(20261212)
    print(f"vapcore {vapcore.__version__} from {vapcore.library_path}; {os.cpu_count()} cores")
    print(f"{'pair':8} {'states':>8} {'seconds':>9} {'us/state':>9} {'bare C s':>9}")
    first = None
    for kind in [tuple(pair.split("/")) for pair in options.pairs.split(",")]:
        given = pairs(kind, options.count, generator)
        seconds = best_time(lambda: vapcore.state(**given, errors="nan"), options.repeat)
        bare = best_time(bare_c_call(given), options.repeat)
        first = seconds if first is None else first
        print(f"{'/'.join(kind):8} {options.count:8d} {seconds:9.3f} {seconds / options.count * 1e6:9.2f} {bare:9.3f}")
    if options.limit is not None and first > options.limit:
        print(f"{options.pairs.split(',')[0]} took {first:.3f} s, above the limit of {options.limit} s")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
