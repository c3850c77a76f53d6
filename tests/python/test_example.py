"""The archive example: its synthetic day, the wet bulb written back to
netCDF, equal to the NumPy call on the same data."""
import os
import runpy

import numpy
import pytest

import vapcore

xarray = pytest.importorskip("xarray")
pytest.importorskip("netCDF4")

EXAMPLE = os.path.join(os.path.dirname(__file__), "..", "..", "examples", "archive_wet_bulb.py")


def test_the_example_writes_the_wet_bulb_of_each_point_at_its_pressure(tmp_path, capsys):
    example = runpy.run_path(EXAMPLE)
    assert example["main"](str(tmp_path)) == 0
    assert "points; wet bulb" in capsys.readouterr().out
    with xarray.open_dataset(tmp_path / "day.nc") as day, xarray.open_dataset(tmp_path / "wet_bulb.nc") as out:
        expected = vapcore.state(db=day.t2m.values - 273.15, dp=day.d2m.values - 273.15, pressure_pa=day.sp.values,
                                 errors="nan", properties=("wb",)).wb
        assert list(out.data_vars) == ["wb"] and out.wb.dims == day.t2m.dims
        assert out.wb.attrs["units"] == "degC" and out.wb.attrs["standard_name"] == "wet_bulb_temperature"
        assert numpy.array_equal(out.wb.values.view(numpy.uint64), expected.view(numpy.uint64))
        assert not numpy.isnan(expected).any()
