"""Complete states of moist air from any two given properties.

Properties and their units (the same in both unit systems except enthalpy):

  db  dry-bulb temperature               degC
  rh  relative humidity                  %
  ah  absolute humidity                  kg water vapour per kg dry air
  en  specific enthalpy                  kJ/kg (units="SI") or kcal/kg
                                         (units="MKS"), per kg dry air
  sv  specific volume                    m3 per kg dry air
  wb  wet-bulb temperature (thermodynamic) degC
  dp  dew-point temperature              degC; as a given it stands in for
                                         the absolute humidity of air
                                         saturated at that temperature
"""
import ctypes
import math
from collections import namedtuple
from numbers import Real

from ._errors import VapcoreError
from ._library import VapcoreState, quantities

try:
    import numpy
except ImportError:  # plain lists then
    numpy = None

PROPERTIES = ("db", "rh", "ah", "en", "sv", "wb", "dp")
_CODE_OF = {name: code for code, name in enumerate(PROPERTIES)}
_UNITS = {"MKS": 0, "SI": 1}
OK = 1
BAD_VALUE = -3
BAD_PRESSURE = -4
OUT_OF_RANGE = -5
_REASONS = {
    -1: "the engine found no state for this pair of values",
    -2: "these two properties do not fix a state (the same property twice, ah with dp, or en with wb)",
}


class State(namedtuple("State", ("db", "rh", "ah", "en", "sv", "wb", "dp"))):
    """A complete state: db [degC], rh [%], ah [kg/kg'], en [kJ/kg or kcal/kg],
    sv [m3/kg'], wb [degC], dp [degC]. For array input every field is an
    array (a list without NumPy) of the input's shape."""

    __slots__ = ()


def _number(value):
    """A given value as the tool writes it: the shortest text of the double."""
    text = repr(float(value))
    return text[:-2] if text.endswith(".0") else text


class _Rules:
    """The library's rules on given values and total pressures, in words."""

    def __init__(self, library):
        self._library = library
        self._units = {symbol.lower(): unit for symbol, (_, unit) in quantities(library).items()}

    def value_range(self, name):
        lowest, highest = ctypes.c_double(), ctypes.c_double()
        self._library.vapcore_value_range(_CODE_OF[name], ctypes.byref(lowest), ctypes.byref(highest))
        return lowest.value, highest.value

    def pressure_range(self):
        lowest, highest = ctypes.c_double(), ctypes.c_double()
        self._library.vapcore_pressure_range(ctypes.byref(lowest), ctypes.byref(highest))
        return lowest.value, highest.value

    def value_problem(self, name, value):
        """Why the library refuses a given value, or None when it accepts it."""
        verdict = self._library.vapcore_check_value(_CODE_OF[name], float(value))
        if verdict == BAD_VALUE:
            return f"{name.upper()} {_number(value)} is not a finite number"
        if verdict == OUT_OF_RANGE:
            lowest, highest = self.value_range(name)
            unit = self._units.get(name, "")
            return f"{name.upper()} {_number(value)} is outside {_number(lowest)} to {_number(highest)} {unit}".rstrip()
        return None

    def reason(self, code, pair, values, pressure):
        """The words for a result code of the C state interface, naming what was refused."""
        if code in (BAD_VALUE, OUT_OF_RANGE):
            for name, value in zip(pair, values):
                problem = self.value_problem(name, value)
                if problem:
                    return problem
        if code == BAD_PRESSURE:
            lowest, highest = self.pressure_range()
            return (f"the total pressure {_number(pressure)} mmHg is outside {_number(lowest)} to "
                    f"{_number(highest)} mmHg")
        return _REASONS.get(code, f"unexpected result code {code}")


class StateCalculator:
    """Calls the C state interface of one loaded library."""

    def __init__(self, library):
        self._library = library
        self.rules = _Rules(library)

    def pressure_mmhg(self, pressure_kpa, pressure_mmhg):
        if pressure_kpa is not None and pressure_mmhg is not None:
            raise TypeError("give the pressure in kPa or in mmHg, not both")
        if pressure_mmhg is not None:
            return float(pressure_mmhg)
        if pressure_kpa is None:
            return 760.0
        return self._library.vapcore_mmhg_from_kpa(float(pressure_kpa))

    def state(self, given, units="SI", pressure_kpa=None, pressure_mmhg=None, errors="raise"):
        """The state from a dict of exactly two given properties; see vapcore.state."""
        pair, values = _checked_pair(given)
        unit_code = _unit_code(units)
        if errors not in ("raise", "nan"):
            raise ValueError('errors must be "raise" or "nan"')
        pressure = self.pressure_mmhg(pressure_kpa, pressure_mmhg)
        context = f" at {pressure!r} mmHg in {units.upper()} units"
        if all(is_scalar(v) for v in values):
            return self._one(pair, values, unit_code, pressure, errors, context)
        return self._many(pair, values, unit_code, pressure, errors, context)

    def _one(self, pair, values, unit_code, pressure, errors, context):
        record = VapcoreState()
        code = self._library.vapcore_state(_CODE_OF[pair[0]], float(values[0]), _CODE_OF[pair[1]],
                                           float(values[1]), unit_code, pressure, ctypes.byref(record))
        if code != OK and errors == "raise":
            raise VapcoreError(pair, values, self.rules.reason(code, pair, values, pressure), code=code,
                               context=context)
        return State(*(getattr(record, name.upper()) for name in PROPERTIES))

    def _many(self, pair, values, unit_code, pressure, errors, context):
        arrays = _ArrayPair(values)
        count = arrays.count
        states, results = arrays.outputs()
        if count > 0:
            self._library.vapcore_states(_CODE_OF[pair[0]], arrays.pointer(0), _CODE_OF[pair[1]],
                                         arrays.pointer(1), count, unit_code, pressure,
                                         arrays.address(states), arrays.address(results))
        failing = [i for i in range(count) if results[i] != OK] if numpy is None else \
            numpy.flatnonzero(results != OK).tolist()
        if failing and errors == "raise":
            first = failing[0]
            code = int(results[first])
            element = arrays.element(first)
            raise VapcoreError(pair, element, self.rules.reason(code, pair, element, pressure), code=code,
                               index=first, failures=len(failing), context=context)
        return arrays.state_of(states)


def _checked_pair(given):
    unknown = sorted(set(given) - set(PROPERTIES))
    if unknown:
        raise TypeError(f"unknown properties {unknown}; the properties are {', '.join(PROPERTIES)}")
    named = [(name, value) for name, value in given.items() if value is not None]
    if len(named) != 2:
        raise TypeError(f"give exactly two of {', '.join(PROPERTIES)}, not {len(named)}")
    named.sort(key=lambda item: _CODE_OF[item[0]])
    return (named[0][0], named[1][0]), (named[0][1], named[1][1])


def _unit_code(units):
    try:
        return _UNITS[str(units).upper()]
    except KeyError:
        raise ValueError(f'units must be "SI" (enthalpy in kJ/kg) or "MKS" (kcal/kg), not {units!r}') from None


def is_scalar(value):
    """Whether a given value is one number rather than an array or sequence."""
    if numpy is not None and isinstance(value, numpy.ndarray):
        return value.ndim == 0
    return isinstance(value, Real)


class _ArrayPair:
    """Two given inputs as contiguous double arrays of one length."""

    def __init__(self, values):
        if numpy is not None:
            first, second = numpy.broadcast_arrays(numpy.asarray(values[0], dtype=numpy.float64),
                                                   numpy.asarray(values[1], dtype=numpy.float64))
            self.shape = first.shape
            self.inputs = [numpy.ascontiguousarray(first).ravel(), numpy.ascontiguousarray(second).ravel()]
            self.count = int(self.inputs[0].size)
        else:
            self.inputs = same_length_lists(values)
            self.count = len(self.inputs[0])
            self.shape = (self.count,)
            self.inputs = [(ctypes.c_double * self.count)(*column) for column in self.inputs]

    def outputs(self):
        if numpy is not None:
            return numpy.full((self.count, len(PROPERTIES)), math.nan), numpy.zeros(self.count, dtype=numpy.intc)
        return (VapcoreState * self.count)(), (ctypes.c_int * self.count)()

    def pointer(self, which):
        return self.address(self.inputs[which])

    @staticmethod
    def address(array):
        if numpy is not None:
            return array.ctypes.data_as(ctypes.c_void_p)
        return ctypes.cast(array, ctypes.c_void_p)

    def element(self, index):
        return tuple(float(column[index]) for column in self.inputs)

    def state_of(self, states):
        if numpy is not None:
            return State(*(states[:, i].reshape(self.shape) for i in range(len(PROPERTIES))))
        return State(*([getattr(record, name.upper()) for record in states] for name in PROPERTIES))


def same_length_lists(values):
    """Two sequences of one length, a scalar repeated to the other's length."""
    columns = [None if is_scalar(value) else [float(v) for v in value] for value in values]
    lengths = {len(column) for column in columns if column is not None}
    if len(lengths) != 1:
        raise ValueError(f"the two given sequences differ in length {sorted(lengths)}")
    length = lengths.pop()
    return [column if column is not None else [float(value)] * length for column, value in zip(columns, values)]
