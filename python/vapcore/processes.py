"""Air processes: heats and water between two states, mixing, sensible
heating, coils and humidifiers, computed by the engine library (its
vapcore_process ... vapcore_humidify functions); nothing is computed here.

Units (SI): db degC, ah kg/kg', en kJ/kg', sv m3/kg', flows m3/h (a volume
at the state it is given with) or kg/h (dry air), heats kW, water kg/h.

A state given to a process is any object with ``db`` and ``ah`` (a State
from vapcore.state, in either unit system: only its dry bulb and absolute
humidity are read). Every state returned is a State in SI units (en in
kJ/kg). Each call takes ``pressure_kpa=`` (or ``pressure_mmhg=``), the
states' total pressure, standard air (101.325 kPa) by default.

A process that cannot happen, or a value that cannot be used, raises
ProcessError (a VapcoreError) whose ``reason`` names the value and why.
"""
import ctypes
import math
from collections import namedtuple
from numbers import Real

from ._errors import VapcoreError
from ._library import VapcoreState
from .states import PROPERTIES, State

try:
    import numpy
except ImportError:  # plain lists then
    numpy = None

OK = 1
FLOW_M3H = 0
FLOW_KGH = 1
ADIABATIC = 0
STEAM = 1
_RH = 1
_AH = 2
STEAM_ENTHALPY_KJ_PER_KG = 2676.0  # saturated steam at 100 degC, from liquid water at 0 degC


class VapcoreProcessFigures(ctypes.Structure):
    """The C record of a process's figures."""

    _fields_ = [("dryAirKgh", ctypes.c_double), ("totalKW", ctypes.c_double), ("sensibleKW", ctypes.c_double),
                ("latentKW", ctypes.c_double), ("shr", ctypes.c_double), ("waterKgh", ctypes.c_double),
                ("shrReason", ctypes.c_int)]


class ProcessFigures(namedtuple("ProcessFigures",
                                ("dry_air_kgh", "total_kw", "sensible_kw", "latent_kw", "shr", "water_kgh"))):
    """The figures of a process: dry air [kg/h], total, sensible and latent
    heat [kW], the sensible heat ratio (NaN where the total heat is 0) and
    the water [kg/h, negative when removed]. Arrays (lists without NumPy)
    when the states are arrays."""

    __slots__ = ()


CoilLine = namedtuple("CoilLine", ("adp", "bypass_factor"))
CoilLine.__doc__ = "The apparatus dew point (a saturated State) and bypass factor of a coil."


class ProcessError(VapcoreError):
    """A process refused by the library: ``process`` names the call,
    ``reason`` the value and why, ``code`` the library's result code, and
    ``index`` the flat index of the first failing element for arrays."""

    def __init__(self, process, reason, code, index=None):
        ValueError.__init__(self, f"{process}{'' if index is None else f' at index {index}'}: {reason}")
        self.process = process
        self.pair = ()
        self.values = ()
        self.reason = reason
        self.code = code
        self.index = index
        self.failures = None


def _declare(function, restype, argtypes):
    function.restype = restype
    function.argtypes = argtypes
    return function


class ProcessCalculator:
    """Calls the process functions of one loaded library."""

    def __init__(self, library, pressure_mmhg):
        state = ctypes.POINTER(VapcoreState)
        double = ctypes.c_double
        self._pressure_mmhg = pressure_mmhg
        self._reason = _declare(library.vapcore_process_reason, ctypes.c_char_p, [ctypes.c_int])
        self._process = _declare(library.vapcore_process, ctypes.c_int,
                                 [state, state, double, ctypes.c_int, double, ctypes.POINTER(VapcoreProcessFigures),
                                  ctypes.POINTER(ctypes.c_int)])
        self._mix = _declare(library.vapcore_mix, ctypes.c_int,
                             [state, double, state, double, double, state, ctypes.POINTER(double),
                              ctypes.POINTER(ctypes.c_int)])
        self._heat = _declare(library.vapcore_heat, ctypes.c_int,
                              [state, double, double, state, ctypes.POINTER(ctypes.c_int)])
        self._coil = _declare(library.vapcore_coil, ctypes.c_int,
                              [state, double, double, double, state, state, ctypes.POINTER(ctypes.c_int)])
        self._coil_adp = _declare(library.vapcore_coil_adp, ctypes.c_int,
                                  [state, state, double, state, ctypes.POINTER(double),
                                   ctypes.POINTER(ctypes.c_int)])
        self._humidify = _declare(library.vapcore_humidify, ctypes.c_int,
                                  [state, ctypes.c_int, ctypes.c_int, double, double, state,
                                   ctypes.POINTER(ctypes.c_int)])

    def pressure(self, pressure_kpa, pressure_mmhg):
        return self._pressure_mmhg(pressure_kpa, pressure_mmhg)

    def process(self, inlet, outlet, flow, unit, pressure):
        figures, reason = VapcoreProcessFigures(), ctypes.c_int()
        code = self._process(ctypes.byref(inlet), ctypes.byref(outlet), flow, unit, pressure, ctypes.byref(figures),
                             ctypes.byref(reason))
        return code, reason.value, (figures.dryAirKgh, figures.totalKW, figures.sensibleKW, figures.latentKW,
                                    figures.shr, figures.waterKgh)

    def mix(self, a, flow_a, b, flow_b, pressure):
        mixed, reason = VapcoreState(), ctypes.c_int()
        code = self._mix(ctypes.byref(a), flow_a, ctypes.byref(b), flow_b, pressure, ctypes.byref(mixed), None,
                         ctypes.byref(reason))
        return code, reason.value, mixed

    def heat(self, inlet, db, pressure):
        outlet, reason = VapcoreState(), ctypes.c_int()
        code = self._heat(ctypes.byref(inlet), db, pressure, ctypes.byref(outlet), ctypes.byref(reason))
        return code, reason.value, outlet

    def coil(self, inlet, adp_db, bypass_factor, pressure):
        outlet, reason = VapcoreState(), ctypes.c_int()
        code = self._coil(ctypes.byref(inlet), adp_db, bypass_factor, pressure, ctypes.byref(outlet), None,
                          ctypes.byref(reason))
        return code, reason.value, outlet

    def coil_adp(self, inlet, outlet, pressure):
        adp, factor, reason = VapcoreState(), ctypes.c_double(), ctypes.c_int()
        code = self._coil_adp(ctypes.byref(inlet), ctypes.byref(outlet), pressure, ctypes.byref(adp),
                              ctypes.byref(factor), ctypes.byref(reason))
        return code, reason.value, (adp, factor.value)

    def humidify(self, inlet, humidifier, target, value, pressure):
        outlet, reason = VapcoreState(), ctypes.c_int()
        code = self._humidify(ctypes.byref(inlet), humidifier, target, value, pressure, ctypes.byref(outlet),
                              ctypes.byref(reason))
        return code, reason.value, outlet


def _is_scalar(value):
    if numpy is not None and isinstance(value, numpy.ndarray):
        return value.ndim == 0
    return isinstance(value, Real)


def _record(db, ah):
    """A C state record of a dry bulb and humidity (the rest NaN, unread)."""
    nan = math.nan
    return VapcoreState(float(db), nan, float(ah), nan, nan, nan, nan)


def _state_of(record):
    return State(*(getattr(record, name.upper()) for name in PROPERTIES))


class _Elements:
    """The inputs of one call broadcast to one shape: scalars give one
    element, arrays (lists without NumPy) as many as they hold."""

    def __init__(self, values):
        self.scalar = all(_is_scalar(v) for v in values)
        if self.scalar:
            self.columns, self.count, self.shape = [[float(v)] for v in values], 1, ()
        elif numpy is not None:
            arrays = numpy.broadcast_arrays(*(numpy.asarray(v, dtype=numpy.float64) for v in values))
            self.shape = arrays[0].shape
            self.columns = [a.ravel().tolist() for a in arrays]
            self.count = len(self.columns[0])
        else:
            lists = [None if _is_scalar(v) else [float(x) for x in v] for v in values]
            lengths = {len(c) for c in lists if c is not None}
            if len(lengths) != 1:
                raise ValueError(f"the given sequences differ in length {sorted(lengths)}")
            self.count = lengths.pop()
            self.shape = (self.count,)
            self.columns = [c if c is not None else [float(v)] * self.count for c, v in zip(lists, values)]

    def element(self, index):
        return [column[index] for column in self.columns]

    def shaped(self, values):
        """One output per element, in the inputs' shape."""
        if self.scalar:
            return values[0]
        if numpy is not None:
            return numpy.asarray(values, dtype=numpy.float64).reshape(self.shape)
        return list(values)


def _states(elements, records):
    if elements.scalar:
        return _state_of(records[0])
    return State(*(elements.shaped([getattr(r, name.upper()) for r in records]) for name in PROPERTIES))


def _run(name, elements, call):
    """Calls `call` on each element's values; raises for the first refusal."""
    results = []
    for index in range(elements.count):
        code, reason, result = call(*elements.element(index))
        if code != OK:
            raise ProcessError(name, _calculator_reason(reason), code, None if elements.scalar else index)
        results.append(result)
    return results


_calculator = None


def _calculator_reason(reason):
    return _calculator._reason(reason).decode()


def bind(library, pressure_mmhg):
    """Connects this module to a loaded library; pressure_mmhg(kpa, mmhg)
    gives the total pressure a call names."""
    global _calculator
    _calculator = ProcessCalculator(library, pressure_mmhg)


def _pressure(pressure_kpa, pressure_mmhg):
    return _calculator.pressure(pressure_kpa, pressure_mmhg)


def process(inlet, outlet, flow_m3h=None, flow_kgh=None, *, pressure_kpa=None, pressure_mmhg=None):
    """The figures of the process from inlet to outlet.

    Give the flow as a volume at the inlet (flow_m3h, m3/h; dry air
    m = flow / v1) or as dry air (flow_kgh, kg/h). Total heat
    Q = m (h2 - h1) / 3600 kW, sensible heat Qs = m (h(db2, ah1) - h1) / 3600
    kW, latent heat Q - Qs, sensible heat ratio Qs / Q (NaN where Q is 0),
    water m (ah2 - ah1) kg/h. Returns ProcessFigures, of arrays when the
    states or the flow are arrays."""
    if (flow_m3h is None) == (flow_kgh is None):
        raise TypeError("give the flow once: flow_m3h (m3/h at the inlet) or flow_kgh (kg/h of dry air)")
    flow, unit = (flow_m3h, FLOW_M3H) if flow_kgh is None else (flow_kgh, FLOW_KGH)
    pressure = _pressure(pressure_kpa, pressure_mmhg)
    elements = _Elements([inlet.db, inlet.ah, outlet.db, outlet.ah, flow])
    figures = _run("process", elements, lambda db1, ah1, db2, ah2, f: _calculator.process(
        _record(db1, ah1), _record(db2, ah2), f, unit, pressure))
    return ProcessFigures(*(elements.shaped([f[i] for f in figures]) for i in range(6)))


def mix(a, b, flow_a_m3h, flow_b_m3h, *, pressure_kpa=None, pressure_mmhg=None):
    """Two streams mixed, each flow a volume [m3/h] at its own state: the
    State of ah = sum(m ah) / sum(m) and en = sum(m en) / sum(m), m = flow / sv."""
    pressure = _pressure(pressure_kpa, pressure_mmhg)
    elements = _Elements([a.db, a.ah, b.db, b.ah, flow_a_m3h, flow_b_m3h])
    return _states(elements, _run("mix", elements, lambda db1, ah1, db2, ah2, f1, f2: _calculator.mix(
        _record(db1, ah1), f1, _record(db2, ah2), f2, pressure)))


def heat(state, db, *, pressure_kpa=None, pressure_mmhg=None):
    """The state heated or cooled to db [degC] at its own humidity; refused
    below its dew point (that is a coil)."""
    pressure = _pressure(pressure_kpa, pressure_mmhg)
    elements = _Elements([state.db, state.ah, db])
    return _states(elements, _run("heat", elements, lambda db1, ah1, db2: _calculator.heat(
        _record(db1, ah1), db2, pressure)))


def coil(state, adp_db, bypass_factor, *, pressure_kpa=None, pressure_mmhg=None):
    """The outlet of a coil of apparatus dew point adp_db [degC] (saturated
    air) and bypass factor BF in [0, 1]: ah = ah_ADP + BF (ah1 - ah_ADP),
    en = en_ADP + BF (en1 - en_ADP)."""
    pressure = _pressure(pressure_kpa, pressure_mmhg)
    elements = _Elements([state.db, state.ah, adp_db, bypass_factor])
    return _states(elements, _run("coil", elements, lambda db1, ah1, adp, bf: _calculator.coil(
        _record(db1, ah1), adp, bf, pressure)))


def coil_adp(inlet, outlet, *, pressure_kpa=None, pressure_mmhg=None):
    """The apparatus dew point and bypass factor of the coil from inlet to
    outlet: where the straight line through both (in ah and en) meets
    saturation beyond the outlet. Returns CoilLine(adp=State, bypass_factor)."""
    pressure = _pressure(pressure_kpa, pressure_mmhg)
    elements = _Elements([inlet.db, inlet.ah, outlet.db, outlet.ah])
    results = _run("coil_adp", elements, lambda db1, ah1, db2, ah2: _calculator.coil_adp(
        _record(db1, ah1), _record(db2, ah2), pressure))
    return CoilLine(_states(elements, [r[0] for r in results]), elements.shaped([r[1] for r in results]))


def humidify(state, rh=None, ah=None, steam=False, *, pressure_kpa=None, pressure_mmhg=None):
    """The state humidified to rh [%] or ah [kg/kg'] (give one): along its
    wet bulb (a spray), or with steam=True by steam of 100 degC
    (2676 kJ/kg: en rises by (ah2 - ah1) 2676, the dry bulb a little).
    Refused below the state's humidity and beyond saturation."""
    if (rh is None) == (ah is None):
        raise TypeError("give one target: rh (%) or ah (kg/kg')")
    target, value = (_RH, rh) if ah is None else (_AH, ah)
    humidifier = STEAM if steam else ADIABATIC
    pressure = _pressure(pressure_kpa, pressure_mmhg)
    elements = _Elements([state.db, state.ah, value])
    return _states(elements, _run("humidify", elements, lambda db1, ah1, v: _calculator.humidify(
        _record(db1, ah1), humidifier, target, v, pressure)))
