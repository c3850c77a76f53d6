"""The relations of vapcore: reference figures, a true 0.0 kept, a failure raised,
and the relations, their units and limits as the library describes them."""
import ctypes
import inspect
import math

import numpy
import pytest

import vapcore
from conftest import agrees

SATURATED_AT_0 = vapcore.dbrh2ah(0.0, 100.0)

# (relation, arguments, figure to its digits), MKS units.
REFERENCE_FIGURES = [
    ("db2pws", (20.0,), "17.5458"),
    ("db2pws", (-10.0,), "1.94936"),
    ("db2pws", (150.0,), "3571.48"),
    ("pw2ah", (10.0,), "0.00829248"),
    ("endb2ah", (10.0, 20.0), "0.00857633"),
    ("dbwb2ah", (20.0, 15.0), "0.0085775"),
    ("dbsv2ah", (20.0, 0.85), "0.0146275"),
    ("svwb2ah", (0.85, 15.0), "0.0071375"),
    ("dbrh2ah", (20.0, 50.0), "0.00726303"),
    ("dbah2en", (20.0, 0.01), "10.8632"),
    ("dbah2wb", (20.0, 0.0073), "13.81517"),
    ("dbah2sv", (20.0, 0.01), "0.843808"),
    ("wbah2db", (15.0, 0.008), "21.40813"),
    ("svah2db", (0.85, 0.01), "22.1511"),
    ("enah2db", (10.0, 0.01), "16.4682"),
    ("rhah2db", (50.0, 0.0073), "20.08103"),
    ("rhen2db", (50.0, 10.0), "21.49870"),
    ("rhwb2db", (50.0, 15.0), "21.48582"),
    ("rhsv2db", (50.0, 0.85), "22.78977"),
    ("sven2db", (0.85, 10.0), "23.47311"),
    ("dbah2rh", (20.0, 0.0073), "50.2515"),
    ("dbah2rv", (20.0, 0.0072630318), "49.4161"),
    ("ah2dp", (0.001,), "-15.1734"),
]


@pytest.mark.parametrize("name, args, figure", REFERENCE_FIGURES)
def test_reference_figures(name, args, figure):
    assert agrees(getattr(vapcore, name)(*args), figure)


def test_every_relation_is_there_and_keeps_the_c_function_bits():
    assert {r.name for r in vapcore.relations.RELATIONS} == {name for name, _, _ in REFERENCE_FIGURES}
    assert len(vapcore.relations.RELATIONS) == 21
    engine = vapcore._engine
    for relation in vapcore.relations.RELATIONS:
        args = next(a for n, a, _ in REFERENCE_FIGURES if n == relation.name)
        assert getattr(vapcore, relation.name)(*args) == getattr(engine, relation.c_name)(*args)


# Relations whose true result is exactly 0.0: (relation, arguments).
TRUE_ZEROS = [
    ("db2pws", (-273.14,)),                 # the exponential underflows
    ("pw2ah", (0.0,)),
    ("endb2ah", (0.0, 0.0)),
    ("dbrh2ah", (20.0, 0.0)),
    ("dbrh2ah", (-270.0, 100.0)),           # saturation pressure underflows
    ("dbah2en", (0.0, 0.0)),
    ("dbah2wb", (6.894460620378751, 0.001)),  # the dry bulb of wet bulb 0 at 0.001
    ("enah2db", (0.0, 0.0)),
    ("svah2db", (vapcore.dbah2sv(0.0, 0.01), 0.01)),
    ("rhah2db", (100.0, SATURATED_AT_0)),
    ("rhwb2db", (100.0, 0.0)),
    ("dbah2rh", (20.0, 0.0)),
    ("dbah2rv", (20.0, 0.0)),
    ("ah2dp", (SATURATED_AT_0,)),
    # Once taken for a failure: the volume at the engine's absolute zero,
    # where the saturation pressure (and so the rest of the state) is gone.
    ("dbah2sv", (-273.149993896484375, 0.0)),
]


@pytest.mark.parametrize("name, args", TRUE_ZEROS)
def test_a_true_zero_is_returned(name, args):
    assert getattr(vapcore, name)(*args) == 0.0


# Failures, each answered by the C function with 0.0: (relation, arguments).
FAILURES = [
    ("db2pws", (-273.15,)),
    ("db2pws", (373.946,)),
    ("db2pws", (math.nan,)),
    ("pw2ah", (760.0,)),
    ("pw2ah", (-math.inf,)),
    ("endb2ah", (10.0, -597.5 / 0.4410000145435333251953125)),
    ("dbwb2ah", (20.0, 100.0)),
    ("svwb2ah", (0.85, 100.0)),
    ("dbsv2ah", (20.0, 2000.0)),
    ("dbrh2ah", (400.0, 50.0)),
    ("dbrh2ah", (100.0, 100.0)),
    ("dbrh2ah", (20.0, math.inf)),
    ("dbah2en", (math.nan, 0.0)),
    ("dbah2wb", (5000.0, 0.001)),
    ("wbah2db", (99.98, 0.01)),
    ("wbah2db", (-300.0, 0.001)),
    ("rhah2db", (100.0, 1.5)),
    ("rhah2db", (0.0, 0.0)),
    ("rhen2db", (0.0, 100.0)),
    ("rhsv2db", (0.0, 2.0)),
    ("sven2db", (400.0, 10.0)),
    ("dbah2rh", (400.0, 0.0)),
    ("dbah2rv", (-270.0, 0.0)),              # 0 / 0: no saturation humidity at all
    ("ah2dp", (2.0,)),
    ("ah2dp", (math.nan,)),
]


@pytest.mark.parametrize("name, args", FAILURES)
def test_a_failure_raises_with_the_values(name, args):
    relation = next(r for r in vapcore.relations.RELATIONS if r.name == name)
    assert getattr(vapcore._engine, relation.c_name)(*args) == 0.0
    with pytest.raises(vapcore.VapcoreError) as caught:
        getattr(vapcore, name)(*args)
    assert caught.value.pair == relation.inputs
    assert caught.value.values == tuple(float(a) for a in args) or any(math.isnan(a) for a in args)
    assert name in str(caught.value)


def test_arrays_are_evaluated_element_by_element():
    db = numpy.array([[0.0, 10.0], [20.0, 30.0]])
    result = vapcore.dbrh2ah(db, 50.0)
    assert result.shape == (2, 2)
    assert result.tolist() == [[vapcore.dbrh2ah(d, 50.0) for d in row] for row in db.tolist()]
    assert vapcore.ah2dp([0.001, SATURATED_AT_0]).tolist() == [vapcore.ah2dp(0.001), 0.0]
    with pytest.raises(vapcore.VapcoreError) as caught:
        vapcore.dbrh2ah(numpy.array([20.0, 400.0]), rh=[50.0, 50.0])
    assert (caught.value.index, caught.value.values) == (1, (400.0, 50.0))


def test_every_relation_documents_the_unit_of_each_argument_and_its_result():
    for relation in vapcore.relations.RELATIONS:
        function = getattr(vapcore, relation.name)
        assert list(inspect.signature(function).parameters) == list(relation.inputs)
        for name in relation.inputs:
            assert f"{name}: {vapcore.relations.QUANTITIES[name]}" in function.__doc__
        assert vapcore.relations.QUANTITIES[relation.result] in function.__doc__
        assert relation.limits[1:] in function.__doc__


def _library_description(ordinal):
    info = vapcore._library.VapcoreRelationInfo()
    code = vapcore._engine.vapcore_relation_info(ordinal, ctypes.byref(info))
    return code, info


def test_the_relations_are_the_librarys_own_in_the_order_of_their_ordinals():
    engine = vapcore._engine
    names = []
    for relation in vapcore.relations.RELATIONS:
        code, info = _library_description(relation.ordinal)
        assert code == 1
        assert info.name.decode() == relation.c_name
        names.append(relation.c_name)
    assert names[:3] == ["V_DB2PWS", "V_PW2AH", "V_ENDB2AH"] and names[-1] == "V_AH2DP"
    assert _library_description(len(names) + 1)[0] == -2 and _library_description(0)[0] == -2
    assert vapcore.relations.QUANTITIES["pws"] == "saturation vapour pressure, mmHg"
    assert vapcore.relations.QUANTITIES["en"] == "specific enthalpy, kcal/kg'"
    ah2dp = next(r for r in vapcore.relations.RELATIONS if r.name == "ah2dp")
    assert "fails for AH from 1.4015716" in ah2dp.limits
    with pytest.raises(vapcore.VapcoreError) as caught:
        vapcore.ah2dp(2.0)
    assert "1.4015716" in str(caught.value), "the failure says where the relation fails"
    assert engine.V_AH2DP(2.0) == 0.0
