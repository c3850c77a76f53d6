#!/usr/bin/env python3
"""Time states over a gridded day: 24 hours x 181 latitudes x 360 longitudes
(1.56 million points) of dry bulb, dew point and surface pressure.

Usage: PYTHONPATH=build/python python3 bench/archive_bench.py [--repeat R] [--no-dask] [--chunk-hours H]

Direct calls (the best of R): the complete state and the wet bulb alone,
each point at its own pressure, beside the complete state at one pressure;
then where the time of the complete state goes: the package's preparation
(broadcasting, pressures to mmHg), the bare C call on ready arrays, and the
rest (the result's arrays). Through Dask, on a local cluster of two worker
processes of one thread each (the machine's two cores): the grid written to
a netCDF file and opened with chunks of H hours, so that each worker reads
its own chunks; and the same grid in memory handed to Dask, so that the data
itself travels to the workers. Dask times include reading the file and
gathering the results, not starting the cluster.
"""
import argparse
import ctypes
import os
import tempfile
import time

import numpy

import vapcore

SHAPE = (24, 181, 360)


def grid():
    """A synthetic day: temperatures falling towards the poles with a daily
    swing, dew points below them, surface pressure falling with height."""
    hours = numpy.arange(SHAPE[0])[:, None, None]
    latitude = numpy.linspace(90.0, -90.0, SHAPE[1])[None, :, None]
    longitude = numpy.arange(0.0, 360.0, 1.0)[None, None, :]
    generator = numpy.random.default_rng(21)
    db = 28.0 - 0.5 * numpy.abs(latitude) + 6.0 * numpy.sin((hours / 24.0 + longitude / 360.0) * 2 * numpy.pi)
    db = db + generator.normal(0.0, 2.0, SHAPE)
    dp = db - generator.uniform(0.5, 20.0, SHAPE)
    height = numpy.maximum(0.0, 2500.0 * numpy.sin(numpy.radians(longitude * 3.0)) * numpy.cos(numpy.radians(latitude)))
    sp = 101_325.0 * numpy.exp(-height / 8400.0) + generator.normal(0.0, 500.0, SHAPE)
    return db, dp, sp


def best(call, repeat):
    return best_with_cpu(call, repeat)[0]


def best_with_cpu(call, repeat):
    """The best wall-clock time of R runs, and the processor time (every
    thread of this process) of that run: on a busy machine the second tells
    what two idle cores would take, about half of it."""
    runs = []
    for _ in range(repeat):
        start, cpu = time.perf_counter(), time.process_time()
        call()
        runs.append((time.perf_counter() - start, time.process_time() - cpu))
    return min(runs)


def bare_c_seconds(db, dp, sp, repeat):
    """The C array call alone on ready contiguous arrays (pressures in mmHg)."""
    mmhg = numpy.ascontiguousarray(sp / 1000.0)
    vapcore._engine.vapcore_mmhg_from_kpa_array(mmhg.ctypes.data_as(ctypes.c_void_p), mmhg.size,
                                                mmhg.ctypes.data_as(ctypes.c_void_p))
    first, second = numpy.ascontiguousarray(db), numpy.ascontiguousarray(dp)
    states = numpy.empty((db.size, 7))
    results = numpy.empty(db.size, dtype=numpy.intc)
    pointer = lambda array: array.ctypes.data_as(ctypes.c_void_p)

    def call(properties):
        return lambda: vapcore._engine.vapcore_states_at(0, pointer(first), 6, pointer(second), pointer(mmhg),
                                                         db.size, 1, properties, pointer(states), pointer(results))
    return best(call(0x7F), repeat), best(call(1 << 5), repeat)


def preparation_seconds(db, dp, sp, repeat):
    """Broadcasting the inputs and taking the pressures to mmHg, as the package does."""
    from vapcore.states import _GivenPressure, _StateArrays
    return best(lambda: _StateArrays((db, dp), _GivenPressure(None, None, sp), vapcore._engine), repeat)


def direct(db, dp, sp, repeat):
    full, full_cpu = best_with_cpu(lambda: vapcore.state(db=db, dp=dp, pressure_pa=sp, errors="nan"), repeat)
    wb, wb_cpu = best_with_cpu(lambda: vapcore.state(db=db, dp=dp, pressure_pa=sp, errors="nan",
                                                     properties=("wb",)), repeat)
    one_pressure, one_cpu = best_with_cpu(lambda: vapcore.state(db=db, dp=dp, pressure_kpa=101.325, errors="nan"),
                                          repeat)
    bare_full, bare_wb = bare_c_seconds(db, dp, sp, repeat)
    prepare = preparation_seconds(db, dp, sp, repeat)
    print(f"direct, {db.size} points, {os.cpu_count()} cores (best of {repeat}):")
    print(f"  complete state, a pressure per point   {full:7.3f} s  ({full_cpu:.3f} s of processor time)")
    print(f"  wet bulb alone, a pressure per point   {wb:7.3f} s  ({wb_cpu:.3f} s of processor time)")
    print(f"  complete state at one pressure         {one_pressure:7.3f} s  ({one_cpu:.3f} s of processor time)")
    print(f"  complete state: preparation {prepare:.3f} s, bare C call {bare_full:.3f} s, "
          f"the rest {max(0.0, full - prepare - bare_full):.3f} s")
    print(f"  wet bulb alone: bare C call {bare_wb:.3f} s")
    return full, wb


def through_dask(db, dp, sp, repeat, chunk_hours):
    import distributed
    import xarray

    import vapcore.xarray
    dims = ("time", "latitude", "longitude")
    dataset = xarray.Dataset({"t2m": (dims, db + 273.15, {"units": "K"}), "d2m": (dims, dp + 273.15, {"units": "K"}),
                              "sp": (dims, sp, {"units": "Pa"})})
    with tempfile.TemporaryDirectory() as folder, \
            distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                     dashboard_address=None) as cluster, distributed.Client(cluster) as client:
        path = os.path.join(folder, "day.nc")
        dataset.to_netcdf(path)

        def from_file(properties):
            def run():
                with xarray.open_dataset(path, chunks={"time": chunk_hours}) as archive:
                    lazy = vapcore.xarray.state(db=archive.t2m, dp=archive.d2m, pressure=archive.sp, errors="nan",
                                                properties=properties)
                    return client.compute(lazy).result()
            return run

        def from_memory(properties):
            chunked = dataset.chunk({"time": chunk_hours})

            def run():
                lazy = vapcore.xarray.state(db=chunked.t2m, dp=chunked.d2m, pressure=chunked.sp, errors="nan",
                                            properties=properties)
                return client.compute(lazy).result()
            return run

        from_file(("wb",))()  # warm the workers: the package loaded in each
        print(f"through Dask, two worker processes, chunks of {chunk_hours} hours (best of {repeat}):")
        for label, make in (("netCDF file opened with chunks", from_file), ("in-memory array", from_memory)):
            full = best(make(None), repeat)
            wb = best(make(("wb",)), repeat)
            print(f"  {label:32} complete state {full:7.3f} s, wet bulb alone {wb:7.3f} s")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--no-dask", action="store_true")
    parser.add_argument("--chunk-hours", type=int, default=6)
    options = parser.parse_args()
    db, dp, sp = grid()
    print(f"vapcore {vapcore.__version__} from {vapcore.library_path}")
    direct(db, dp, sp, options.repeat)
    if not options.no_dask:
        through_dask(db, dp, sp, options.repeat, options.chunk_hours)
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
