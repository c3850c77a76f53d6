"""The air processes from Python: each call gives what the library's C
function gives (the figures worked by hand here from the states the library
gives, to 1e-9 relative), arrays element by element, and every refusal raises
VapcoreError with the library's reason."""
import math

import pytest

import vapcore

REL = 1e-9


def close(a, b):
    return math.isclose(a, b, rel_tol=REL, abs_tol=1e-15)


def same_state(a, b):
    return all(close(x, y) for x, y in zip(a, b))


def air(db, rh, **pressure):
    return vapcore.state(db=db, rh=rh, **pressure)


@pytest.mark.parametrize("db1,rh1,db2,rh2,flow,kind,pressure_kpa", [
    (30, 60, 14, 95, 3000, "m3h", None),
    (30, 60, 14, 95, 3000, "kgh", None),
    (5, 80, 35, 20, 1200, "m3h", 80.0),
    (22, 30, 22, 60, 500, "kgh", 101.325),
])
def test_process_gives_its_formula(db1, rh1, db2, rh2, flow, kind, pressure_kpa):
    p = {} if pressure_kpa is None else {"pressure_kpa": pressure_kpa}
    inlet, outlet = air(db1, rh1, **p), air(db2, rh2, **p)
    sensible_end = vapcore.state(db=db2, ah=inlet.ah, **p)
    m = flow / inlet.sv if kind == "m3h" else flow
    q = m * (outlet.en - inlet.en) / 3600
    qs = m * (sensible_end.en - inlet.en) / 3600
    f = vapcore.process(inlet, outlet, **{f"flow_{kind}": flow}, **p)
    assert close(f.dry_air_kgh, m)
    assert close(f.total_kw, q)
    assert close(f.sensible_kw, qs)
    assert close(f.latent_kw, q - qs)
    assert close(f.shr, qs / q)
    assert close(f.water_kgh, m * (outlet.ah - inlet.ah))


def test_process_reads_only_db_and_ah_so_mks_states_give_the_same_figures():
    si = vapcore.process(air(30, 60), air(14, 95), flow_m3h=3000)
    mks = vapcore.process(vapcore.state(db=30, rh=60, units="MKS"), vapcore.state(db=14, rh=95, units="MKS"),
                          flow_m3h=3000)
    assert si == mks


def test_process_without_total_heat_has_no_ratio():
    s = air(25, 50)
    f = vapcore.process(s, s, flow_kgh=100)
    assert f.total_kw == 0 and math.isnan(f.shr)


def test_process_over_arrays_gives_each_element():
    inlets = vapcore.state(db=[30, 25, 20], rh=[60, 50, 40])
    outlets = vapcore.state(db=[14, 12, 30], rh=[95, 90, 20])
    f = vapcore.process(inlets, outlets, flow_m3h=[3000, 1000, 500])
    for i in range(3):
        one = vapcore.process(air(inlets.db[i], inlets.rh[i]), air(outlets.db[i], outlets.rh[i]),
                              flow_m3h=[3000, 1000, 500][i])
        assert [field[i] for field in f] == list(one)


def test_mix_weights_humidity_and_enthalpy_by_dry_air():
    a, b = air(30, 60), air(14, 95)
    m1, m2 = 1000 / a.sv, 3000 / b.sv
    expected = vapcore.state(ah=(m1 * a.ah + m2 * b.ah) / (m1 + m2), en=(m1 * a.en + m2 * b.en) / (m1 + m2))
    assert same_state(vapcore.mix(a, b, 1000, 3000), expected)


def test_heat_coil_and_humidifiers_give_their_states():
    s = air(30, 60, pressure_kpa=90)
    assert same_state(vapcore.heat(s, 40, pressure_kpa=90), vapcore.state(db=40, ah=s.ah, pressure_kpa=90))

    adp = air(11, 100)
    inlet = air(30, 60)
    expected = vapcore.state(ah=adp.ah + 0.15 * (inlet.ah - adp.ah), en=adp.en + 0.15 * (inlet.en - adp.en))
    outlet = vapcore.coil(inlet, 11, 0.15)
    assert same_state(outlet, expected)
    line = vapcore.coil_adp(inlet, outlet)
    assert line.adp.db == pytest.approx(11, abs=1e-7)
    assert line.bypass_factor == pytest.approx(0.15, abs=1e-9)

    dry = air(22, 30)
    assert same_state(vapcore.humidify(dry, rh=50), vapcore.state(rh=50, wb=dry.wb))
    steamed = vapcore.humidify(dry, ah=dry.ah + 0.004, steam=True)
    assert same_state(steamed, vapcore.state(ah=dry.ah + 0.004, en=dry.en + 0.004 * 2676.0))
    assert vapcore.humidify(dry, rh=50, steam=True).rh == pytest.approx(50, rel=1e-9)


@pytest.mark.parametrize("call,reason", [
    (lambda: vapcore.process(air(30, 60), air(14, 95), flow_m3h=0), "flow: not a number above 0"),
    (lambda: vapcore.process(air(30, 60), air(14, 95), flow_kgh=-1), "flow: not a number above 0"),
    (lambda: vapcore.mix(air(0, 100), air(40, 100), 1000, 1000), "mixed air: beyond saturation"),
    (lambda: vapcore.heat(air(20, 50), 5), "dry bulb: below the inlet's dew point (cooling below it is a coil)"),
    (lambda: vapcore.coil(air(30, 60), 11, 1.5), "bypass factor: outside 0 to 1"),
    (lambda: vapcore.coil_adp(air(20, 50), vapcore.heat(air(20, 50), 35)),
     "coil line: does not meet saturation beyond the outlet"),
    (lambda: vapcore.humidify(air(22, 30), rh=20), "target: below the inlet's humidity (a humidifier adds water)"),
    (lambda: vapcore.humidify(air(22, 30), ah=0.05, steam=True), "target: beyond saturation"),
    (lambda: vapcore.heat(air(20, 50), 30, pressure_mmhg=200), "total pressure: outside 300 to 1100 mmHg"),
])
def test_refusals_raise_with_the_librarys_reason(call, reason):
    with pytest.raises(vapcore.VapcoreError) as raised:
        call()
    assert raised.value.reason == reason
    assert reason in str(raised.value)


def test_an_array_refusal_names_its_element():
    states = vapcore.state(db=[20, 20], rh=[50, 50])
    with pytest.raises(vapcore.ProcessError) as raised:
        vapcore.heat(states, [30, 0])
    assert raised.value.index == 1
    assert str(raised.value).startswith("heat at index 1: ")


def test_the_flow_and_the_target_are_given_once():
    s = air(25, 50)
    with pytest.raises(TypeError):
        vapcore.process(s, s)
    with pytest.raises(TypeError):
        vapcore.process(s, s, flow_m3h=1, flow_kgh=1)
    with pytest.raises(TypeError):
        vapcore.humidify(s, rh=60, ah=0.01)


def test_lists_without_numpy_give_what_each_element_gives(monkeypatch):
    monkeypatch.setattr(vapcore.processes, "numpy", None)
    inlets = vapcore.State(*([float(v) for v in field] for field in vapcore.state(db=[30, 25], rh=[60, 50])))
    f = vapcore.process(inlets, air(14, 95), flow_m3h=[3000, 1000])
    assert isinstance(f.total_kw, list)
    for i, (db, rh, flow) in enumerate([(30, 60, 3000), (25, 50, 1000)]):
        one = vapcore.process(air(db, rh), air(14, 95), flow_m3h=flow)
        assert [field[i] for field in f] == list(one)
    heated = vapcore.heat(inlets, [35, 40])
    assert heated.db == [35.0, 40.0]
    with pytest.raises(ValueError):
        vapcore.heat(inlets, [35, 40, 45])
