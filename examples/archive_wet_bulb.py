#!/usr/bin/env python3
"""The wet bulb of a gridded day, from a netCDF archive back to netCDF.

    PYTHONPATH=build/python python3 examples/archive_wet_bulb.py [FOLDER]

1. Writes a small synthetic archive, FOLDER/day.nc (default: the current
   folder): hourly 2 m temperature and dew point in K and surface pressure in
   Pa on a 2-degree grid, as reanalysis archives hold them.
2. Opens it in chunks of hours (lazily, through Dask, when Dask is there),
   computes the wet bulb of every point at its own surface pressure with
   vapcore.xarray, and writes FOLDER/wet_bulb.nc.
3. Draws the day's highest wet bulb as a map, FOLDER/wet_bulb.png, when
   matplotlib is installed.

For a real archive, open its file instead of day.nc and name its variables;
on a Dask cluster, create a distributed.Client first: the chunks are then
read and computed on the workers.
"""
import os
import sys

import numpy
import xarray

import vapcore.xarray


def write_synthetic_day(path):
    """Temperatures falling towards the poles with a daily swing, moister air
    over the tropics, and surface pressure falling over two mountain ranges."""
    hours = numpy.arange(24)
    latitude = numpy.arange(90.0, -90.1, -2.0)
    longitude = numpy.arange(0.0, 360.0, 2.0)
    h, lat, lon = numpy.meshgrid(hours, latitude, longitude, indexing="ij")
    sun = numpy.cos(2 * numpy.pi * (h / 24.0 + lon / 360.0 - 0.6))
    t2m = 273.15 + 27.0 - 0.45 * numpy.abs(lat) + 5.0 * sun
    d2m = t2m - (3.0 + 12.0 * (numpy.abs(lat) / 90.0) + 2.0 * (sun + 1.0))
    height = 3000.0 * numpy.exp(-((lon - 90.0) ** 2 + (lat - 32.0) ** 2) / 150.0) \
        + 2000.0 * numpy.exp(-((lon - 290.0) ** 2 / 20.0 + (lat + 20.0) ** 2 / 600.0))
    sp = 101_325.0 * numpy.exp(-height / 8400.0)
    dims = ("time", "latitude", "longitude")
    coords = {"time": numpy.datetime64("2026-07-01T00") + hours.astype("timedelta64[h]"),
              "latitude": ("latitude", latitude, {"units": "degrees_north"}),
              "longitude": ("longitude", longitude, {"units": "degrees_east"})}
    day = xarray.Dataset({
        "t2m": (dims, t2m, {"units": "K", "long_name": "2 metre temperature"}),
        "d2m": (dims, d2m, {"units": "K", "long_name": "2 metre dew point temperature"}),
        "sp": (dims, sp, {"units": "Pa", "long_name": "surface pressure"}),
    }, coords=coords)
    day.to_netcdf(path)


def chunks():
    """Chunks of six hours when Dask can run them, else the whole file."""
    try:
        import dask  # noqa: F401
    except ImportError:
        return None
    return {"time": 6}


def wet_bulb_of(archive_path, out_path):
    with xarray.open_dataset(archive_path, chunks=chunks()) as archive:
        result = vapcore.xarray.state(db=archive.t2m, dp=archive.d2m, pressure=archive.sp, properties=("wb",),
                                      errors="nan")
        result.to_netcdf(out_path)
    return xarray.open_dataset(out_path)


def draw_map(wet_bulb, png_path):
    try:
        import matplotlib
    except ImportError:
        print("matplotlib is not installed: no map drawn")
        return False
    matplotlib.use("Agg")
    import matplotlib.pyplot as pyplot
    highest = wet_bulb.max("time")
    figure, axes = pyplot.subplots(figsize=(9, 4.5))
    image = axes.pcolormesh(highest.longitude, highest.latitude, highest, cmap="magma", shading="auto")
    figure.colorbar(image, ax=axes, label="highest wet bulb of the day [degC]")
    axes.set_xlabel("longitude [degrees east]")
    axes.set_ylabel("latitude [degrees north]")
    axes.set_title("Thermodynamic wet bulb at 2 m, each point at its surface pressure")
    figure.savefig(png_path, dpi=100, bbox_inches="tight")
    pyplot.close(figure)
    return True


def main(folder):
    os.makedirs(folder, exist_ok=True)
    archive = os.path.join(folder, "day.nc")
    write_synthetic_day(archive)
    with wet_bulb_of(archive, os.path.join(folder, "wet_bulb.nc")) as result:
        wb = result["wb"]
        print(f"{wb.size} points; wet bulb {float(wb.min()):.2f} to {float(wb.max()):.2f} {wb.attrs['units']}; "
              f"written to {os.path.join(folder, 'wet_bulb.nc')}")
        if draw_map(wb, os.path.join(folder, "wet_bulb.png")):
            print(f"map drawn: {os.path.join(folder, 'wet_bulb.png')}")
    return 0


if __name__ == "__main__":
    raise SystemExit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
