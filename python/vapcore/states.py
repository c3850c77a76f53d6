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

    def pressure_mmhg(self, pressure_kpa, pressure_mmhg, pressure_pa=None):
        """A single total pressure [mmHg] from the one keyword given (760 when none is)."""
        return _GivenPressure(pressure_kpa, pressure_mmhg, pressure_pa).scalar_mmhg(self._library)

    def state(self, given, units="SI", pressure_kpa=None, pressure_mmhg=None, pressure_pa=None, errors="raise",
              properties=None):
        """The state from a dict of exactly two given properties; see vapcore.state."""
        pair, values = _checked_pair(given)
        code = unit_code(units)
        if errors not in ("raise", "nan"):
            raise ValueError('errors must be "raise" or "nan"')
        asked = asked_properties(properties)
        pressure = _GivenPressure(pressure_kpa, pressure_mmhg, pressure_pa)
        units_text = f" in {units.upper()} units"
        scalar = all(is_scalar(v) for v in values) and is_scalar(pressure.value)
        if scalar and asked == PROPERTIES:
            return self._one(pair, values, code, pressure.scalar_mmhg(self._library), errors, units_text)
        many = self._many(pair, values, code, pressure, errors, asked, units_text, scalar)
        return type(many)(*(_scalar_of(field) for field in many)) if scalar else many

    def _one(self, pair, values, unit_code, pressure, errors, units_text):
        record = VapcoreState()
        code = self._library.vapcore_state(_CODE_OF[pair[0]], float(values[0]), _CODE_OF[pair[1]],
                                           float(values[1]), unit_code, pressure, ctypes.byref(record))
        if code != OK and errors == "raise":
            raise VapcoreError(pair, values, self.rules.reason(code, pair, values, pressure), code=code,
                               context=f" at {pressure!r} mmHg{units_text}")
        return State(*(getattr(record, name.upper()) for name in PROPERTIES))

    def _many(self, pair, values, unit_code, pressure, errors, asked, units_text, scalar=False):
        arrays = _StateArrays(values, pressure, self._library)
        count = arrays.count
        states, results = arrays.outputs()
        if count > 0:
            self._library.vapcore_states_at(_CODE_OF[pair[0]], arrays.pointer(0), _CODE_OF[pair[1]],
                                            arrays.pointer(1), arrays.pointer(2), count, unit_code,
                                            property_mask(asked), arrays.address(states),
                                            arrays.address(results))
        failures, first = arrays.failures(results)
        if failures and errors == "raise":
            code = int(results[first])
            element = values if scalar else arrays.element(first)
            at = arrays.pressure_at(first)
            raise VapcoreError(pair, element, self.rules.reason(code, pair, element, at), code=code,
                               index=None if scalar else first, failures=None if scalar else failures,
                               context=f" at {at!r} mmHg{units_text}")
        return arrays.state_of(states, asked)


def _scalar_of(field):
    """The one number of a field computed for scalar input."""
    return field[0] if isinstance(field, list) else float(field)


def asked_properties(properties):
    """The names asked for, in the package's order: all seven for None; one
    name alone may be given as a string."""
    if properties is None:
        return PROPERTIES
    names = (properties,) if isinstance(properties, str) else tuple(properties)
    unknown = [name for name in names if name not in PROPERTIES]
    if unknown or not names or len(set(names)) != len(names):
        raise ValueError(f"properties must name some of {', '.join(PROPERTIES)}, each once, not {properties!r}")
    return tuple(name for name in PROPERTIES if name in names)


def property_mask(names):
    """The C interface's set of state members for the names."""
    mask = 0
    for name in names:
        mask |= 1 << _CODE_OF[name]
    return mask


_STATE_TYPES = {PROPERTIES: State}


def state_type(names):
    """The named tuple of a state of these members (State for all seven)."""
    if names not in _STATE_TYPES:
        _STATE_TYPES[names] = namedtuple("State", names)
    return _STATE_TYPES[names]


class _GivenPressure:
    """The total pressure as given: a number or an array, in kPa, Pa or mmHg.
    Pa are taken as kPa / 1000 and kPa go to mmHg through the library."""

    def __init__(self, kpa, mmhg, pa):
        given = [(unit, value) for unit, value in (("kPa", kpa), ("mmHg", mmhg), ("Pa", pa)) if value is not None]
        if len(given) > 1:
            raise TypeError("give the pressure in one unit only: pressure_kpa, pressure_pa or pressure_mmhg")
        self.unit, self.value = given[0] if given else ("mmHg", 760.0)

    def _as_kpa(self, value):
        return value / 1000.0 if self.unit == "Pa" else value

    def scalar_mmhg(self, library):
        if self.unit == "mmHg":
            return float(self.value)
        return library.vapcore_mmhg_from_kpa(self._as_kpa(float(self.value)))

    def mmhg_array(self, library, shape):
        """The pressures [mmHg] as a contiguous array of `shape` (NumPy)."""
        if is_scalar(self.value):
            return numpy.full(shape, self.scalar_mmhg(library))
        given = as_doubles(self.value)
        pressures = numpy.array(numpy.broadcast_to(given, shape), dtype=numpy.float64, order="C")
        if self.unit != "mmHg":
            if self.unit == "Pa":
                pressures /= 1000.0
            pointer = pressures.ctypes.data_as(ctypes.c_void_p)
            library.vapcore_mmhg_from_kpa_array(pointer, pressures.size, pointer)
        return pressures

    def mmhg_list(self, library, length):
        """The pressures [mmHg] as a list of `length` (without NumPy)."""
        if is_scalar(self.value):
            return [self.scalar_mmhg(library)] * length
        if self.unit == "mmHg":
            return [float(p) for p in self.value]
        return [library.vapcore_mmhg_from_kpa(self._as_kpa(float(p))) for p in self.value]


def _checked_pair(given):
    unknown = sorted(set(given) - set(PROPERTIES))
    if unknown:
        raise TypeError(f"unknown properties {unknown}; the properties are {', '.join(PROPERTIES)}")
    named = [(name, value) for name, value in given.items() if value is not None]
    if len(named) != 2:
        raise TypeError(f"give exactly two of {', '.join(PROPERTIES)}, not {len(named)}")
    named.sort(key=lambda item: _CODE_OF[item[0]])
    return (named[0][0], named[1][0]), (named[0][1], named[1][1])


def unit_code(units):
    """The C interface's code of a unit system name ("SI" or "MKS")."""
    try:
        return _UNITS[str(units).upper()]
    except KeyError:
        raise ValueError(f'units must be "SI" (enthalpy in kJ/kg) or "MKS" (kcal/kg), not {units!r}') from None


def is_scalar(value):
    """Whether a given value is one number rather than an array or sequence."""
    if numpy is not None and isinstance(value, numpy.ndarray):
        return value.ndim == 0
    return isinstance(value, Real)


class _StateArrays:
    """Two given inputs and the pressures [mmHg] as contiguous double arrays
    of one length, broadcast against each other."""

    def __init__(self, values, pressure, library):
        if numpy is not None:
            shape = numpy.broadcast_shapes(*(numpy.shape(v) for v in (values[0], values[1], pressure.value)))
            self.shape = shape
            self.inputs = [numpy.ascontiguousarray(numpy.broadcast_to(as_doubles(v), shape)).ravel()
                           for v in values]
            self.inputs.append(pressure.mmhg_array(library, shape).ravel())
            self.count = int(self.inputs[0].size)
        else:
            columns = values if is_scalar(pressure.value) else list(values) + [pressure.value]
            columns = same_length_lists(columns)
            self.count = len(columns[0])
            self.shape = (self.count,)
            columns = columns[:2] + [pressure.mmhg_list(library, self.count)]
            self.inputs = [(ctypes.c_double * self.count)(*column) for column in columns]

    def outputs(self):
        if numpy is not None:
            return numpy.empty((self.count, len(PROPERTIES))), numpy.zeros(self.count, dtype=numpy.intc)
        return (VapcoreState * self.count)(), (ctypes.c_int * self.count)()

    def pointer(self, which):
        return self.address(self.inputs[which])

    @staticmethod
    def address(array):
        if numpy is not None:
            return array.ctypes.data_as(ctypes.c_void_p)
        return ctypes.cast(array, ctypes.c_void_p)

    def failures(self, results):
        """How many states failed, and the index of the first (None when none did)."""
        if numpy is not None:
            failing = results != OK
            count = int(numpy.count_nonzero(failing))
            return count, int(numpy.argmax(failing)) if count else None
        failing = [i for i in range(self.count) if results[i] != OK]
        return len(failing), failing[0] if failing else None

    def element(self, index):
        return tuple(float(column[index]) for column in self.inputs[:2])

    def pressure_at(self, index):
        return float(self.inputs[2][index])

    def state_of(self, states, asked):
        kind = state_type(asked)
        if numpy is not None:
            columns = [states[:, _CODE_OF[name]] for name in asked]
            if asked != PROPERTIES:  # a few members need not keep all seven alive
                columns = [numpy.ascontiguousarray(column) for column in columns]
            return kind(*(column.reshape(self.shape) for column in columns))
        return kind(*([getattr(record, name.upper()) for record in states] for name in asked))


def as_doubles(values):
    """An array of doubles; the masked points of a masked array (as netCDF
    readers give missing values) become NaN, never their fill values."""
    if isinstance(values, numpy.ma.MaskedArray):
        return values.astype(numpy.float64).filled(math.nan)
    return numpy.asarray(values, dtype=numpy.float64)


def same_length_lists(values):
    """Two sequences of one length, a scalar repeated to the other's length."""
    columns = [None if is_scalar(value) else [float(v) for v in value] for value in values]
    lengths = {len(column) for column in columns if column is not None}
    if len(lengths) != 1:
        raise ValueError(f"the two given sequences differ in length {sorted(lengths)}")
    length = lengths.pop()
    return [column if column is not None else [float(value)] * length for column, value in zip(columns, values)]
