"""The engine's elementary relations, one function each, in MKS units.

Every function takes plain numbers (or arrays, evaluated element by element)
and returns the relation's result. Units: temperatures in degC, relative
humidity and degree of saturation in %, absolute humidity in kg of water
vapour per kg of dry air (kg/kg'), specific volume in m3 per kg of dry air,
pressures in mmHg (760 mmHg = 101.325 kPa), specific enthalpy in kcal per kg
of dry air (1 kcal = 4.1868 kJ). Every relation works at the standard total
pressure of 760 mmHg.

The C functions underneath answer 0.0 when a relation fails. These functions
raise VapcoreError instead, and still return a true 0.0. When the C function
gives exactly 0.0, one of these rules decides:

- dbwb2ah, dbsv2ah, svwb2ah: their humidity lies on the grid
  -0.0000025 + k * 0.00001 kg/kg', which never holds 0.0, so 0.0 is a failure.
- db2pws: 0.0 is true where the saturation pressure underflows, that is for
  every db with db + 273.15 > 0 and db < 373.946 (the relation's whole range).
- pw2ah: 0.0 is true for a finite pw with 760 - pw > 0 (pw = 0).
- dbrh2ah: 0.0 is true when db lies in the saturation range and the vapour
  pressure db2pws(db) * rh * 0.01 is finite and below 760 mmHg (rh = 0).
- dbah2rv: 0.0 is true when dbrh2ah(db, 100) succeeds with a humidity other
  than 0 and ah / that humidity * 100 is finite (ah = 0).
- ah2dp: the dew-point search fails only once it passes 90 degC, which needs
  ah at or above dbrh2ah(90, 100) (1.4015716 kg/kg'); below that 0.0 is true
  (ah is the saturation humidity at 0 degC).
- every other relation (its result is one member of a complete state of its
  two inputs): 0.0 is true when the complete state of the two inputs,
  computed by the C state interface in MKS units at 760 mmHg, exists and holds
  0.0 in that member; it is the same engine method on the same inputs. Where
  the relation gives 0.0 but another member of that state cannot be computed,
  the call raises although 0.0 was true. That needs inputs far outside the
  physical range: a dry bulb below about -265 degC (where the saturation
  pressure underflows to 0, so dbah2sv(-273.149993896484375, 0) raises) or
  at 373.946 degC and above, or a humidity of 1.4 kg/kg' and more.
"""
import ctypes
import inspect
import math
from collections import namedtuple

from ._errors import VapcoreError
from ._library import VapcoreState
from .states import OK, PROPERTIES, is_scalar, same_length_lists

try:
    import numpy
except ImportError:  # plain lists then
    numpy = None

INPUT_UNITS = {
    "db": "dry-bulb temperature, degC",
    "rh": "relative humidity, %",
    "ah": "absolute humidity, kg water vapour per kg dry air",
    "en": "specific enthalpy, kcal per kg dry air",
    "sv": "specific volume, m3 per kg dry air",
    "wb": "wet-bulb temperature, degC",
    "pw": "partial pressure of water vapour, mmHg",
}
RESULT_UNITS = dict(INPUT_UNITS, pws="saturation vapour pressure, mmHg",
                    rv="degree of saturation (ah as % of the saturation humidity at db), %",
                    dp="dew point (frost point below 0 degC), degC")

Relation = namedtuple("Relation", "name c_name inputs result summary zero_rule")

# The zero rules: whether an exact 0.0 from the C function is the true result.


def _never(library, args):
    return False


def _saturation_range(library, args):
    db = args[0]
    return db + 273.15 > 0.0 and db < 373.946


def _vapour_below_total(library, args):
    pw = args[0]
    return math.isfinite(pw) and 760.0 - pw > 0.0


def _humidity_from_rh(library, args):
    db, rh = args
    if not _saturation_range(library, (db,)):
        return False
    pw = library.V_DB2PWS(db) * rh * 0.01
    return math.isfinite(pw) and 760.0 - pw > 0.0


def _fraction_of_saturation(library, args):
    db, ah = args
    saturation = library.V_DBRH2AH(db, 100.0)
    return saturation != 0.0 and math.isfinite(ah / saturation * 100.0)


def _dew_point_below_90(library, args):
    return args[0] < library.V_DBRH2AH(90.0, 100.0)


def _member_of_state(library, name, inputs, args):
    record = VapcoreState()
    codes = [PROPERTIES.index(p) for p in inputs]
    code = library.vapcore_state(codes[0], args[0], codes[1], args[1], 0, 760.0, ctypes.byref(record))
    return code == OK and getattr(record, name.upper()) == 0.0


_STATE = None  # marks a relation whose zero rule is _member_of_state

RELATIONS = [
    Relation("db2pws", "V_DB2PWS", ("db",), "pws",
             "Saturation vapour pressure: over ice below 0 degC, over water from 0 to 100 degC, "
             "and up to the critical point. Fails for db + 273.15 <= 0 and db >= 373.946.",
             _saturation_range),
    Relation("pw2ah", "V_PW2AH", ("pw",), "ah",
             "Absolute humidity of air whose vapour pressure is pw. Fails for pw >= 760 mmHg.",
             _vapour_below_total),
    Relation("endb2ah", "V_ENDB2AH", ("en", "db"), "ah",
             "Absolute humidity of air of enthalpy en at dry bulb db.", _STATE),
    Relation("dbwb2ah", "V_DBWB2AH", ("db", "wb"), "ah",
             "Absolute humidity from dry and wet bulb, on the grid -0.0000025 + k * 0.00001.", _never),
    Relation("dbsv2ah", "V_DBSV2AH", ("db", "sv"), "ah",
             "Absolute humidity from dry bulb and specific volume, on the grid -0.0000025 + k * 0.00001.",
             _never),
    Relation("svwb2ah", "V_SVWB2AH", ("sv", "wb"), "ah",
             "Absolute humidity from specific volume and wet bulb, on the grid -0.0000025 + k * 0.00001.",
             _never),
    Relation("dbrh2ah", "V_DBRH2AH", ("db", "rh"), "ah",
             "Absolute humidity from dry bulb and relative humidity. Fails where the vapour pressure "
             "reaches 760 mmHg (rh = 100 above about 99.97 degC).", _humidity_from_rh),
    Relation("dbah2en", "V_DBAH2EN", ("db", "ah"), "en",
             "Specific enthalpy, dry air and liquid water at 0 degC as reference.", _STATE),
    Relation("dbah2wb", "V_DBAH2WB", ("db", "ah"), "wb",
             "Thermodynamic wet bulb (ice on the bulb below 0 degC), to 1e-8 K. "
             "Gives exactly 100 for ah above 10000.", _STATE),
    Relation("dbah2sv", "V_DBAH2SV", ("db", "ah"), "sv",
             "Specific volume, ideal gas at 760 mmHg.", _STATE),
    Relation("wbah2db", "V_WBAH2DB", ("wb", "ah"), "db",
             "Dry bulb from wet bulb and absolute humidity (adiabatic saturation).", _STATE),
    Relation("svah2db", "V_SVAH2DB", ("sv", "ah"), "db",
             "Dry bulb from specific volume and absolute humidity.", _STATE),
    Relation("enah2db", "V_ENAH2DB", ("en", "ah"), "db",
             "Dry bulb from enthalpy and absolute humidity.", _STATE),
    Relation("rhah2db", "V_RHAH2DB", ("rh", "ah"), "db",
             "Dry bulb from relative and absolute humidity, to 1e-8 K.", _STATE),
    Relation("rhen2db", "V_RHEN2DB", ("rh", "en"), "db",
             "Dry bulb from relative humidity and enthalpy, to 1e-8 K.", _STATE),
    Relation("rhwb2db", "V_RHWB2DB", ("rh", "wb"), "db",
             "Dry bulb from relative humidity and wet bulb, to 1e-8 K.", _STATE),
    Relation("rhsv2db", "V_RHSV2DB", ("rh", "sv"), "db",
             "Dry bulb from relative humidity and specific volume, to 1e-8 K.", _STATE),
    Relation("sven2db", "V_SVEN2DB", ("sv", "en"), "db",
             "Dry bulb from specific volume and enthalpy, to 1e-8 K.", _STATE),
    Relation("dbah2rh", "V_DBAH2RH", ("db", "ah"), "rh",
             "Relative humidity; above 100 where ah exceeds the saturation humidity.", _STATE),
    Relation("dbah2rv", "V_DBAH2RV", ("db", "ah"), "rv",
             "Degree of saturation.", _fraction_of_saturation),
    Relation("ah2dp", "V_AH2DP", ("ah",), "dp",
             "Dew point, to 1e-8 K. Gives -273.149993896484375 for ah at or below the saturation humidity "
             "at -200 degC and 99.99999 for ah above 10000; fails for ah from 1.4015716 to 10000.",
             _dew_point_below_90),
]


def _evaluate_one(library, relation, args):
    args = tuple(float(a) for a in args)
    result = getattr(library, relation.c_name)(*args)
    if result != 0.0:
        return result
    if relation.zero_rule is _STATE:
        true_zero = _member_of_state(library, relation.result, relation.inputs, args)
    else:
        true_zero = relation.zero_rule(library, args)
    if true_zero:
        return result
    raise VapcoreError(relation.inputs, args, f"{relation.name} has no result for these values")


def _evaluate_many(library, relation, args):
    if numpy is not None:
        columns = numpy.broadcast_arrays(*(numpy.asarray(a, dtype=numpy.float64) for a in args))
        out = numpy.empty(columns[0].shape)
        flat = [c.ravel() for c in columns]
        for i in range(out.size):
            out.flat[i] = _element(library, relation, [c[i] for c in flat], i)
        return out
    columns = same_length_lists(args)
    return [_element(library, relation, [c[i] for c in columns], i) for i in range(len(columns[0]))]


def _element(library, relation, args, index):
    try:
        return _evaluate_one(library, relation, args)
    except VapcoreError as error:
        raise VapcoreError(error.pair, error.values, error.reason, index=index) from None


def make_relation(library, relation):
    """The Python function of one relation, bound to a loaded library."""
    signature = inspect.Signature([inspect.Parameter(name, inspect.Parameter.POSITIONAL_OR_KEYWORD)
                                   for name in relation.inputs])

    def function(*args, **kwargs):
        values = signature.bind(*args, **kwargs).args
        if all(is_scalar(v) for v in values):
            return _evaluate_one(library, relation, values)
        return _evaluate_many(library, relation, values)

    function.__name__ = function.__qualname__ = relation.name
    function.__signature__ = signature
    function.__doc__ = _docstring(relation)
    return function


def _docstring(relation):
    lines = [relation.summary, "", "Arguments:"]
    lines += [f"  {name}: {INPUT_UNITS[name]}" for name in relation.inputs]
    lines += ["", f"Returns {RESULT_UNITS[relation.result]}.", "",
              f"Raises VapcoreError when the relation fails (the C function {relation.c_name} "
              "then answers 0.0). Array arguments are broadcast and evaluated element by element."]
    return "\n".join(lines)
