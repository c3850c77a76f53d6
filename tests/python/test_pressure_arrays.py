"""vapcore.state over arrays with a pressure per point, bad points mixed in,
and only the members asked for."""
import math
import subprocess
import sys

import numpy
import pytest

import vapcore


def _bits(values):
    return numpy.asarray(values, dtype=numpy.float64).view(numpy.uint64)


def _same_bits(a, b):
    return numpy.array_equal(_bits(a), _bits(b))


def _single(pair, index, pressure_keyword, pressures, **options):
    """The scalar call for one element of broadcast arrays."""
    given = {name: float(values[index]) for name, values in pair.items()}
    return vapcore.state(**given, **{pressure_keyword: float(pressures[index])}, errors="nan", **options)


def _grid():
    """Dry bulbs, dew points and surface pressures of a small gridded day."""
    generator = numpy.random.default_rng(21)
    db = generator.uniform(-40.0, 45.0, (3, 4, 5))
    dp = db - generator.uniform(0.0, 25.0, db.shape)
    kpa = generator.uniform(50.0, 105.0, db.shape)
    return db, dp, kpa


@pytest.mark.parametrize("keyword, scale", [("pressure_kpa", 1.0), ("pressure_pa", 1000.0),
                                            ("pressure_mmhg", 760.0 / 101.325)])
@pytest.mark.parametrize("units", ["SI", "MKS"])
def test_each_point_is_the_single_call_at_its_pressure(keyword, scale, units):
    db, dp, kpa = _grid()
    pressures = kpa * scale
    many = vapcore.state(db=db, dp=dp, units=units, **{keyword: pressures})
    assert many.db.shape == db.shape
    flat = {"db": db.ravel(), "dp": dp.ravel()}
    for i in range(db.size):
        one = _single(flat, i, keyword, pressures.ravel(), units=units)
        assert _same_bits([f.ravel()[i] for f in many], list(one)), i
    # The pressure reaches the engine: the same air is moister per kg at lower pressure.
    low, high = vapcore.state(db=20.0, rh=50.0, pressure_kpa=numpy.array([60.0, 100.0]))[2]
    assert low > high * 1.5


def test_pascals_are_taken_as_kilopascals_over_1000():
    db, dp, kpa = _grid()
    pa = kpa * 1000.0
    assert _same_bits(vapcore.state(db=db, dp=dp, pressure_pa=pa),
                      vapcore.state(db=db, dp=dp, pressure_kpa=pa / 1000.0))
    assert vapcore.state(db=20, rh=50, pressure_pa=101325.0) == vapcore.state(db=20, rh=50)


def test_pressures_broadcast_against_the_given_values():
    db = numpy.array([[-5.0, 10.0, 25.0, 40.0]])
    kpa = numpy.array([[60.0], [80.0], [101.325]])
    many = vapcore.state(db=db, rh=70.0, pressure_kpa=kpa)
    assert many.wb.shape == (3, 4)
    for (row, column), wb in numpy.ndenumerate(many.wb):
        one = vapcore.state(db=float(db[0, column]), rh=70.0, pressure_kpa=float(kpa[row, 0]))
        assert _same_bits(wb, one.wb)
    with pytest.raises(ValueError):
        vapcore.state(db=db, rh=70.0, pressure_kpa=numpy.array([90.0, 95.0]))


# Bad points among good ones: (given arrays, pressure kPa, index of the first
# bad point, its code, the words of the reason).
BAD_POINTS = [
    (dict(db=[20.0, 20.0, 25.0], rh=[50.0, 120.0, -1.0]), [100.0] * 3, 1, -5, "RH 120 is outside 0 to 100 %"),
    (dict(db=[20.0, math.nan, 25.0], dp=[5.0, 5.0, 5.0]), [100.0] * 3, 1, -3, "DB nan is not a finite number"),
    (dict(db=[20.0, 20.0, 25.0], dp=[5.0, 5.0, math.inf]), [100.0] * 3, 2, -3, "DP inf is not a finite number"),
    (dict(db=[20.0, 25.0, 30.0], rh=[50.0, 50.0, 50.0]), [100.0, 35.0, 150.0], 1, -4,
     "the total pressure 262.5215889464594 mmHg is outside 300 to 1100 mmHg"),
    (dict(db=[20.0, 25.0, 30.0], rh=[50.0, 50.0, 50.0]), [100.0, math.nan, 90.0], 1, -4,
     "the total pressure nan mmHg is outside 300 to 1100 mmHg"),
    (dict(db=[20.0, 500.0, 30.0], rh=[50.0, 50.0, 50.0]), [100.0] * 3, 1, -1,
     "the engine found no state for this pair of values"),
    (dict(db=[20.0, 500.0, math.nan, 25.0, 30.0, 35.0], rh=[50.0, 50.0, 50.0, 101.0, 60.0, 70.0]),
     [100.0, 100.0, 100.0, 100.0, 147.0, 90.0], 1, -1, "the engine found no state for this pair of values"),
]


@pytest.mark.parametrize("given, kpa, first, code, reason", BAD_POINTS)
def test_bad_points_are_nan_and_the_first_is_named(given, kpa, first, code, reason):
    relaxed = vapcore.state(**given, pressure_kpa=kpa, errors="nan")
    for i in range(len(kpa)):
        one = vapcore.state(**{k: v[i] for k, v in given.items()}, pressure_kpa=kpa[i], errors="nan")
        assert _same_bits([field[i] for field in relaxed], list(one))
    bad = numpy.isnan(relaxed.wb)
    assert bad[first] and not bad[0], "a bad point spoils no other"
    with pytest.raises(vapcore.VapcoreError) as caught:
        vapcore.state(**given, pressure_kpa=kpa)
    error = caught.value
    assert (error.index, error.code, error.reason, error.failures) == (first, code, reason, int(bad.sum()))
    assert f"at index {first}" in str(error)


def test_masked_points_are_missing_values_not_their_fill_values():
    db = numpy.ma.masked_array([20.0, 22.0, 25.0], mask=[False, True, False])
    kpa = numpy.ma.masked_array([90.0, 90.0, 95.0], mask=[False, False, True])
    relaxed = vapcore.state(db=db, rh=50.0, pressure_kpa=kpa, errors="nan")
    assert relaxed.wb[0] == vapcore.state(db=20.0, rh=50.0, pressure_kpa=90.0).wb
    assert numpy.isnan(relaxed.wb[1:]).all()
    with pytest.raises(vapcore.VapcoreError) as caught:
        vapcore.state(db=db, rh=50.0, pressure_kpa=kpa)
    assert (caught.value.index, caught.value.code, caught.value.failures) == (1, -3, 2)


def test_a_refused_pair_refuses_every_point():
    relaxed = vapcore.state(en=[10.0, 20.0], wb=[5.0, 6.0], pressure_kpa=[90.0, 95.0], errors="nan")
    assert numpy.isnan(numpy.array(relaxed)).all()
    with pytest.raises(vapcore.VapcoreError) as caught:
        vapcore.state(en=[10.0, 20.0], wb=[5.0, 6.0])
    assert (caught.value.code, caught.value.index, caught.value.failures) == (-2, 0, 2)


@pytest.mark.parametrize("given", [dict(db="grid", dp="grid"), dict(db="grid", rh=65.0),
                                   dict(rh=40.0, wb="grid")])
@pytest.mark.parametrize("properties", [("wb",), ("dp",), ("wb", "dp"), ("en", "db"), "rh", ("sv", "ah", "wb")])
def test_only_the_properties_asked_for_are_returned_with_the_complete_states_bits(given, properties):
    db, dp, kpa = _grid()
    arrays = {"db": db, "dp": dp, "wb": dp}
    given = {name: arrays[name] if value == "grid" else value for name, value in given.items()}
    complete = vapcore.state(**given, pressure_kpa=kpa, errors="nan")
    asked = vapcore.state(**given, pressure_kpa=kpa, errors="nan", properties=properties)
    names = (properties,) if isinstance(properties, str) else properties
    assert asked._fields == tuple(n for n in vapcore.PROPERTIES if n in names)
    for name in asked._fields:
        field = getattr(asked, name)
        assert field.shape == db.shape and field.flags.c_contiguous
        assert _same_bits(field, getattr(complete, name)), name


def test_a_single_state_of_some_properties_gives_floats():
    wb = vapcore.state(db=20, dp=10, pressure_kpa=90, properties=("wb",))
    assert wb._fields == ("wb",) and isinstance(wb.wb, float)
    assert wb.wb == vapcore.state(db=20, dp=10, pressure_kpa=90).wb
    # A humidity without a dew point has no complete state, yet a wet bulb.
    with pytest.raises(vapcore.VapcoreError):
        vapcore.state(db=20, ah=1.45)
    assert vapcore.state(db=20, ah=1.45, properties="wb").wb == pytest.approx(89.6197, abs=1e-4)
    with pytest.raises(vapcore.VapcoreError) as caught:
        vapcore.state(db=20, ah=1.45, properties=("wb", "dp"))
    assert caught.value.index is None and str(caught.value).startswith("db=20, ah=1.45 at 760.0 mmHg")


@pytest.mark.parametrize("properties", [(), ("wb", "wb"), ("wet",), ("db", "pressure")])
def test_properties_must_name_some_members_once(properties):
    with pytest.raises(ValueError):
        vapcore.state(db=20, rh=50, properties=properties)


def test_one_pressure_keyword_only():
    with pytest.raises(TypeError):
        vapcore.state(db=20, rh=50, pressure_kpa=100, pressure_pa=100000)


def test_lists_of_pressures_without_numpy():
    script = (
        "import sys; sys.modules['numpy'] = None\n"
        "import vapcore\n"
        "s = vapcore.state(db=[20.0, 25.0, 30.0], dp=10.0, pressure_kpa=[70.0, 85.0, 500.0], errors='nan',"
        " properties=('wb', 'dp'))\n"
        "print(repr(s.wb + s.dp))\n"
    )
    output = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, check=True).stdout
    expected = vapcore.state(db=numpy.array([20.0, 25.0, 30.0]), dp=10.0, pressure_kpa=[70.0, 85.0, 500.0],
                             errors="nan")
    got = eval(output.replace("nan", "float('nan')"))
    assert _same_bits(got, expected.wb.tolist() + expected.dp.tolist())
