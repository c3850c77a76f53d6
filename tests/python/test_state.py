"""vapcore.state: complete states from two given properties."""
import math
import subprocess
import sys

import numpy
import pytest

import vapcore
from conftest import agrees

# Reference states: (given, units, expected figures to the digits given).
REFERENCE_STATES = [
    (dict(db=20, rh=50), "MKS",
     dict(ah="0.007263032", en="9.203721", sv="0.8401538", wb="13.78012", dp="9.273653")),
    (dict(db=20, rh=50), "SI",
     dict(ah="0.007263032", en="38.53414", sv="0.8401538", wb="13.78012", dp="9.273653")),
    (dict(db=-10, rh=80), "MKS",
     dict(ah="0.001278809", en="-1.641551", sv="0.7470028", wb="-10.64941", dp="-12.48919")),
    (dict(db=35, rh=60), "MKS",
     dict(ah="0.02144621", en="21.54513", sv="0.9030494", wb="28.17227", dp="26.06844")),
    (dict(db=41, en=10), "MKS",
     dict(ah="0.0002599174", rh="0.5434828", sv="0.8903184", wb="15.18937", dp="-28.95897")),
    (dict(db=20, en=38.53414), "SI", dict(rh="50.0000")),
    (dict(db=20, wb=13.78012), "MKS",
     dict(ah="0.0072575", rh="49.962", en="9.20037", sv="0.840146", dp="9.26248")),
    (dict(wb=13.78012, sv=0.8401538), "MKS",
     dict(ah="0.0072575", db="20.0026", rh="49.954", en="9.20099", dp="9.26248")),
]


@pytest.mark.parametrize("given, units, expected", REFERENCE_STATES)
def test_reference_states(given, units, expected):
    result = vapcore.state(units=units, **given)
    for name, value in given.items():
        assert getattr(result, name) == value, "a given value comes back unchanged"
    for name, figure in expected.items():
        assert agrees(getattr(result, name), figure), (name, getattr(result, name), figure)


def test_the_issue_example_is_standard_air_in_si_units():
    by_kpa = vapcore.state(db=25, rh=50, units="SI", pressure_kpa=101.325)
    assert by_kpa == vapcore.state(db=25, rh=50)
    assert by_kpa == vapcore.state(db=25, rh=50, pressure_mmhg=760)
    assert isinstance(by_kpa, vapcore.State) and by_kpa._fields == vapcore.PROPERTIES
    mks = vapcore.state(db=25, rh=50, units="mks")
    assert mks._replace(en=None) == by_kpa._replace(en=None)
    assert agrees(by_kpa.en / mks.en, "4.1868000")


def test_lower_pressure_holds_more_water_at_the_same_relative_humidity():
    sea = vapcore.state(db=25, rh=50, pressure_kpa=101.325)
    mountain = vapcore.state(db=25, rh=50, pressure_kpa=80.0)
    assert mountain.ah > sea.ah * 1.2
    assert mountain.sv > sea.sv
    assert vapcore.mmhg_from_kpa(101.325) == 760.0


def test_dew_point_stands_in_for_the_humidity():
    from_dp = vapcore.state(db=20, dp=9.273653, units="MKS")
    assert agrees(from_dp.rh, "50.000") and agrees(from_dp.ah, "0.00726303")


# Calls that give no state: (given keywords, other keywords, C result code).
REFUSED = [
    (dict(en=10, wb=5), {}, -2),
    (dict(ah=0.01, dp=10), {}, -2),
    (dict(db=math.nan, rh=50), {}, -3),
    (dict(db=20, rh=math.inf), {}, -3),
    (dict(db=500, rh=50), {}, -1),
    (dict(rh=100, ah=2.0), {}, -1),
    (dict(db=50, en=10), dict(units="MKS"), -1),
    (dict(db=20, rh=50), dict(pressure_kpa=10), -4),
    (dict(db=20, rh=50), dict(pressure_mmhg=math.nan), -4),
    (dict(db=25, rh=-5), {}, -5),
    (dict(db=25, rh=100.5), {}, -5),
    (dict(db=25, rh=500), {}, -5),
    (dict(rh=-0.5, wb=15.0), dict(units="MKS"), -5),
]


@pytest.mark.parametrize("given, options, code", REFUSED)
def test_a_refused_pair_raises_with_the_pair_and_values(given, options, code):
    with pytest.raises(vapcore.VapcoreError) as caught:
        vapcore.state(**given, **options)
    error = caught.value
    assert error.code == code
    assert set(error.pair) == set(given) and len(error.values) == 2
    for name, value in given.items():
        assert f"{name}={value!r}" in str(error)
    relaxed = vapcore.state(**given, **options, errors="nan")
    assert all(math.isnan(v) for v in relaxed), "never a silent 0.0"


# What the library refuses, in the words the tool uses: (given, words).
REFUSED_IN_WORDS = [
    (dict(db=25, rh=-5), "RH -5 is outside 0 to 100 %"),
    (dict(db=25, rh=100.5), "RH 100.5 is outside 0 to 100 %"),
    (dict(db=25, rh=500), "RH 500 is outside 0 to 100 %"),
    (dict(db=25, rh=math.inf), "RH inf is not a finite number"),
    (dict(db=math.nan, rh=50), "DB nan is not a finite number"),
]


@pytest.mark.parametrize("given, words", REFUSED_IN_WORDS)
def test_a_refused_value_is_named_with_the_reason(given, words):
    with pytest.raises(vapcore.VapcoreError) as caught:
        vapcore.state(**given)
    assert str(caught.value).endswith(": " + words)
    assert caught.value.reason == words


def test_the_ends_of_the_relative_humidity_range_are_given_values():
    for rh in (0.0, -0.0, 100.0):
        assert vapcore.state(db=25, rh=rh).rh == rh


def test_a_refused_pressure_names_the_pressure_and_the_librarys_range():
    with pytest.raises(vapcore.VapcoreError) as caught:
        vapcore.state(db=20, rh=50, pressure_mmhg=1100.5)
    assert caught.value.reason == "the total pressure 1100.5 mmHg is outside 300 to 1100 mmHg"
    assert vapcore.state(db=20, rh=50, pressure_mmhg=1100).rh == 50


def test_arrays_refuse_relative_humidities_outside_the_range():
    rh = numpy.array([-5.0, 50.0, 100.5, 500.0, 100.0])
    with pytest.raises(vapcore.VapcoreError) as caught:
        vapcore.state(db=25, rh=rh)
    error = caught.value
    assert (error.index, error.failures, error.code, error.values) == (0, 3, -5, (25.0, -5.0))
    assert error.reason == "RH -5 is outside 0 to 100 %"
    relaxed = vapcore.state(db=25, rh=rh, errors="nan")
    assert numpy.isnan(relaxed.ah[[0, 2, 3]]).all()
    assert relaxed.ah[1] == vapcore.state(db=25, rh=50).ah and relaxed.ah[4] == vapcore.state(db=25, rh=100).ah
    with pytest.raises(vapcore.VapcoreError) as later:
        vapcore.state(db=[25.0, 25.0], rh=[50.0, 100.5])
    assert (later.value.index, later.value.reason) == (1, "RH 100.5 is outside 0 to 100 %")


@pytest.mark.parametrize("call, exception", [
    (lambda: vapcore.state(db=20), TypeError),
    (lambda: vapcore.state(db=20, rh=50, wb=15), TypeError),
    (lambda: vapcore.state(db=20, rh=50, units="imperial"), ValueError),
    (lambda: vapcore.state(db=20, rh=50, pressure_kpa=100, pressure_mmhg=750), TypeError),
    (lambda: vapcore.state(db=20, rh=50, errors="ignore"), ValueError),
    (lambda: vapcore.state(db=[20, 21], rh=[50, 60, 70]), ValueError),
])
def test_misuse_is_refused_before_the_engine_is_asked(call, exception):
    with pytest.raises(exception):
        call()


def _grid():
    db, rh = numpy.meshgrid(numpy.linspace(-20.0, 60.0, 9), numpy.linspace(5.0, 100.0, 6))
    return db, rh


@pytest.mark.parametrize("units", ["SI", "MKS"])
def test_arrays_give_the_same_bits_as_single_calls(units):
    db, rh = _grid()
    many = vapcore.state(db=db, rh=rh, units=units, pressure_kpa=95.0)
    assert many.db.shape == db.shape
    for index in numpy.ndindex(db.shape):
        one = vapcore.state(db=float(db[index]), rh=float(rh[index]), units=units, pressure_kpa=95.0)
        assert tuple(float(field[index]) for field in many) == tuple(one)


def test_a_scalar_is_broadcast_against_an_array():
    many = vapcore.state(rh=50, wb=numpy.array([5.0, 15.0, 25.0]))
    assert many.rh.tolist() == [50.0] * 3
    assert many.db.tolist() == [vapcore.state(rh=50, wb=w).db for w in (5.0, 15.0, 25.0)]


def test_one_failing_element_names_its_index_and_values():
    db = numpy.array([20.0, 500.0, 25.0, 600.0])
    with pytest.raises(vapcore.VapcoreError) as caught:
        vapcore.state(db=db, rh=50)
    error = caught.value
    assert (error.index, error.failures, error.values, error.code) == (1, 2, (500.0, 50.0), -1)
    relaxed = vapcore.state(db=db, rh=50, errors="nan")
    assert numpy.isnan(relaxed.ah[[1, 3]]).all()
    assert relaxed.ah[0] == vapcore.state(db=20, rh=50).ah and relaxed.ah[2] == vapcore.state(db=25, rh=50).ah


def test_empty_arrays_give_an_empty_state():
    empty = vapcore.state(db=numpy.array([]), rh=numpy.array([]))
    assert all(field.shape == (0,) for field in empty)


def test_lists_without_numpy_give_the_numpy_figures():
    script = (
        "import sys; sys.modules['numpy'] = None\n"
        "import vapcore\n"
        "s = vapcore.state(db=[20.0, 25.0, 30.0], rh=50, units='MKS')\n"
        "assert isinstance(s.ah, list)\n"
        "print(repr(s.ah + s.wb))\n"
        "try:\n"
        "    vapcore.state(db=[20.0, 500.0], rh=[50.0, 50.0])\n"
        "except vapcore.VapcoreError as e:\n"
        "    print(e.index, e.values)\n"
    )
    output = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, check=True).stdout
    lines = output.splitlines()
    expected = vapcore.state(db=numpy.array([20.0, 25.0, 30.0]), rh=50, units="MKS")
    assert eval(lines[0]) == expected.ah.tolist() + expected.wb.tolist()
    assert lines[1] == "1 (500.0, 50.0)"
