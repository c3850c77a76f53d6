"""vapcore.xarray: states of gridded DataArrays, their units, and Dask-backed
inputs staying lazy."""
import subprocess
import sys

import numpy
import pytest

import vapcore

xarray = pytest.importorskip("xarray")
import vapcore.xarray  # noqa: E402  (after the skip)


def _bits(values):
    return numpy.asarray(values, dtype=numpy.float64).view(numpy.uint64)


def _grid(shape=(4, 5, 6)):
    """Dry bulb and dew point [degC] and surface pressure [kPa] on a small
    time-latitude-longitude grid."""
    generator = numpy.random.default_rng(1956)
    db = generator.uniform(-40.0, 45.0, shape)
    dp = db - generator.uniform(0.0, 25.0, shape)
    kpa = generator.uniform(50.0, 105.0, shape)
    coords = {"time": numpy.arange(shape[0]), "lat": numpy.linspace(-60.0, 60.0, shape[1]),
              "lon": numpy.linspace(0.0, 300.0, shape[2])}

    def array(values, unit):
        return xarray.DataArray(values, dims=("time", "lat", "lon"), coords=coords, attrs={"units": unit})
    return db, dp, kpa, array


def test_in_the_package_units_a_dataset_has_the_bits_of_one_numpy_call():
    db, dp, kpa, array = _grid()
    dataset = vapcore.xarray.state(db=array(db, "degC"), dp=array(dp, "°C"), pressure=array(kpa, "kPa"))
    expected = vapcore.state(db=db, dp=dp, pressure_kpa=kpa)
    assert list(dataset.data_vars) == list(vapcore.PROPERTIES)
    for name in vapcore.PROPERTIES:
        variable = dataset[name]
        assert variable.dims == ("time", "lat", "lon")
        assert numpy.array_equal(_bits(variable.values), _bits(getattr(expected, name))), name
    assert numpy.array_equal(dataset["lat"].values, numpy.linspace(-60.0, 60.0, 5))
    assert dataset["wb"].attrs["standard_name"] == "wet_bulb_temperature"
    assert dataset["dp"].attrs == {"units": "degC", "long_name": dataset["dp"].attrs["long_name"],
                                   "standard_name": "dew_point_temperature"}
    assert dataset["en"].attrs["units"] == "kJ/kg" and "standard_name" not in dataset["en"].attrs
    assert vapcore.xarray.state(db=array(db, "degC"), rh=50.0, units="MKS")["en"].attrs["units"] == "kcal/kg"


# Each accepted unit: (given, unit, the value in that unit from the one in
# the package's unit). A state from the converted value is the state from
# the package-unit value, to rounding.
UNITS = [
    ("db", "K", lambda c: c + 273.15), ("db", "degC", lambda c: c), ("db", "°C", lambda c: c),
    ("dp", "K", lambda c: c + 273.15), ("dp", "deg_C", lambda c: c),
    ("rh", "%", lambda p: p), ("rh", "1", lambda p: p / 100.0),
    ("ah", "kg/kg", lambda a: a), ("ah", "g/kg", lambda a: a * 1000.0), ("ah", "g kg-1", lambda a: a * 1000.0),
    ("pressure", "Pa", lambda k: k * 1000.0), ("pressure", "hPa", lambda k: k * 10.0),
    ("pressure", "kPa", lambda k: k),
]


# The pair each unit is tested in, and the package's unit of each input.
PAIR_OF = {"db": ("db", "dp"), "dp": ("db", "dp"), "rh": ("db", "rh"), "ah": ("db", "ah"), "pressure": ("db", "dp")}
PACKAGE_UNIT = {"db": "degC", "dp": "degC", "rh": "%", "ah": "kg/kg", "pressure": "kPa"}


@pytest.mark.parametrize("name, unit, from_package_unit", UNITS)
def test_each_accepted_unit_is_read_as_its_value_in_the_package_unit(name, unit, from_package_unit):
    db, dp, kpa, array = _grid((2, 3, 4))
    full = vapcore.state(db=db, dp=dp, pressure_kpa=kpa)
    package = {"db": db, "dp": dp, "rh": full.rh, "ah": full.ah, "pressure": kpa}
    given = {other: array(package[other], PACKAGE_UNIT[other]) for other in PAIR_OF[name] + ("pressure",)}
    given[name] = array(from_package_unit(package[name]), unit)
    dataset = vapcore.xarray.state(**given)
    for member in ("db", "rh", "ah", "wb"):
        assert numpy.allclose(dataset[member].values, getattr(full, member), rtol=1e-9, atol=1e-9), member


def test_inputs_broadcast_by_dimension_name():
    db, dp, kpa, array = _grid((3, 4, 5))
    surface = xarray.DataArray(kpa[0], dims=("lat", "lon"), attrs={"units": "kPa"})
    hourly = xarray.DataArray(dp[:, 0, 0], dims=("time",), attrs={"units": "degC"})
    dataset = vapcore.xarray.state(db=array(db, "degC"), dp=hourly, pressure=surface, properties=("wb",))
    assert dataset["wb"].dims == ("time", "lat", "lon")
    expected = vapcore.state(db=db, dp=dp[:, 0, 0][:, None, None], pressure_kpa=kpa[0], properties=("wb",)).wb
    assert numpy.array_equal(_bits(dataset["wb"].values), _bits(expected))


@pytest.mark.parametrize("attrs, words", [({}, "attrs['units']"), ({"units": "degF"}, "'degF' is not one of")])
def test_an_input_without_an_accepted_unit_is_refused_by_name(attrs, words):
    db, dp, kpa, array = _grid((1, 2, 2))
    bad = xarray.DataArray(dp, dims=("time", "lat", "lon"), attrs=attrs)
    with pytest.raises(ValueError, match="dp") as caught:
        vapcore.xarray.state(db=array(db, "degC"), dp=bad)
    assert words in str(caught.value)
    with pytest.raises(ValueError, match="pressure"):
        vapcore.xarray.state(db=array(db, "degC"), dp=array(dp, "degC"), pressure=array(kpa, "psi"))


def test_bad_points_are_nan_or_raise():
    db, dp, kpa, array = _grid((1, 2, 3))
    db[0, 1, 2] = numpy.nan
    kpa[0, 0, 0] = 20.0
    given = dict(db=array(db, "degC"), dp=array(dp, "degC"), pressure=array(kpa, "kPa"))
    relaxed = vapcore.xarray.state(**given, errors="nan", properties=("wb",))
    assert list(relaxed.data_vars) == ["wb"]
    assert numpy.isnan(relaxed["wb"].values).sum() == 2
    assert numpy.isnan(relaxed["wb"].values[0, 1, 2]) and numpy.isnan(relaxed["wb"].values[0, 0, 0])
    with pytest.raises(vapcore.VapcoreError) as caught:
        vapcore.xarray.state(**given)
    assert caught.value.index == 0 and caught.value.code == -4


def test_dask_backed_inputs_stay_lazy_and_give_the_numpy_bits():
    pytest.importorskip("dask")
    import dask
    db, dp, kpa, array = _grid((4, 6, 8))
    chunks = {"time": 1, "lat": 3}
    given = dict(db=array(db + 273.15, "K").chunk(chunks), dp=array(dp, "degC").chunk(chunks),
                 pressure=array(kpa * 1000.0, "Pa").chunk(chunks))
    dataset = vapcore.xarray.state(**given, properties=("wb", "rh"))
    assert all(dask.is_dask_collection(dataset[name].data) for name in ("wb", "rh"))
    eager = vapcore.xarray.state(**{name: value.compute() for name, value in given.items()}, properties=("wb", "rh"))
    computed = dataset.compute(scheduler="threads")
    for name in ("wb", "rh"):
        assert numpy.array_equal(_bits(computed[name].values), _bits(eager[name].values)), name


def test_the_package_imports_neither_xarray_nor_dask():
    script = ("import sys, vapcore, vapcore.xarray\n"
              "print(sorted(m for m in ('xarray', 'dask') if m in sys.modules))\n")
    output = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, check=True).stdout
    assert output.strip() == "[]"
