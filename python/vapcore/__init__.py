"""vapcore: properties of moist air from any two of them.

    >>> import vapcore
    >>> s = vapcore.state(db=25, rh=50, units="SI", pressure_kpa=101.325)
    >>> round(s.ah, 6), round(s.en, 2), round(s.wb, 2)
    (0.009883, 50.3, 17.89)

state() gives the complete state (dry bulb, relative and absolute humidity,
enthalpy, specific volume, wet bulb, dew point) from any two of them, for
single values or for whole arrays. process(), mix(), heat(), coil(),
coil_adp() and humidify() give the air processes between states (see
vapcore.processes). The elementary relations (db2pws, dbrh2ah,
dbah2en, ... ah2dp) are functions of their own, in MKS units at 760 mmHg;
see vapcore.relations for their units and for how a true 0.0 is told from a
failure. Every failure raises VapcoreError naming the given values.
vapcore.xarray (imported on its own) gives the states of xarray DataArrays,
NumPy- or Dask-backed, as a Dataset.

The engine library libvapcore.so.1 is found beside the package (build tree or
installed prefix), through the environment variable VAPCORE_LIBRARY, or by
the system loader; library_path tells which file was loaded.
"""
from . import _library
from . import processes as _processes
from ._errors import VapcoreError
from .processes import CoilLine, ProcessError, ProcessFigures, coil, coil_adp, heat, humidify, mix, process
from .relations import RELATIONS, make_relation
from .states import PROPERTIES, State, StateCalculator

_engine = _library.library()
_calculator = StateCalculator(_engine)
_processes.bind(_engine, _calculator.pressure_mmhg)

library_path = _library.loaded_file(_engine)
__version__ = _library.library_version(_engine)


def state(*, db=None, rh=None, ah=None, en=None, sv=None, wb=None, dp=None, units="SI", pressure_kpa=None,
          pressure_pa=None, pressure_mmhg=None, errors="raise", properties=None):
    """The complete state of moist air from exactly two given properties.

    Properties (give two, by keyword):
      db  dry-bulb temperature, degC
      rh  relative humidity, %
      ah  absolute humidity, kg water vapour per kg dry air
      en  specific enthalpy per kg dry air, kJ/kg (units="SI") or kcal/kg
          (units="MKS")
      sv  specific volume, m3 per kg dry air
      wb  wet-bulb temperature (thermodynamic), degC
      dp  dew-point temperature, degC; stands in for the absolute humidity of
          air saturated at that temperature, so it does not go with ah
    en with wb fixes no state. The pair may be given in any order.

    units: "SI" (enthalpy in kJ/kg) or "MKS" (kcal/kg); nothing else changes.
    pressure_kpa, pressure_pa or pressure_mmhg (one of them): total pressure
      of the air, a number or an array (a pressure per state), within the
      range the library accepts:
        {pressure_range};
      101.325 kPa (760 mmHg) when none is given. Pa are taken as kPa / 1000.
    The library decides which values may be given:
        {value_rules};
    a value or pressure it refuses gives no state, like a pair without one.

    errors: "raise" (default) raises VapcoreError for a state the library
      refuses, naming the values, the pressure and why (for arrays, the first
      such element and its flat index); "nan" gives NaN in every member of
      such a state instead, so that one bad point does not spoil the others.

    properties: the members to compute, e.g. ("wb",) or ("wb", "dp"); all
      seven when None. For a dry bulb with rh, ah or dp the wet-bulb and
      dew-point searches not asked for are skipped; each member given has the
      bits of the complete state (a state whose only failing step is a
      skipped search is given, e.g. the wet bulb of a humidity without a dew
      point).

    Returns a State named tuple (db, rh, ah, en, sv, wb, dp), or a named
    tuple of the members asked for, in this order. Scalars give floats;
    arrays (NumPy arrays, or lists) of values and pressures are broadcast
    against each other and give arrays of their shape (lists without NumPy),
    computed in one call of the C interface, shared between the processor's
    cores.

    The dew point and the wet bulb of extreme humidities are limits rather
    than solutions: see ah2dp and dbah2wb.
    """
    given = {"db": db, "rh": rh, "ah": ah, "en": en, "sv": sv, "wb": wb, "dp": dp}
    return _calculator.state(given, units=units, pressure_kpa=pressure_kpa, pressure_mmhg=pressure_mmhg,
                             pressure_pa=pressure_pa, errors=errors, properties=properties)


def _range_text(lowest, highest, unit):
    return f"{lowest:g} to {highest:g} {unit}"


def _document_rules():
    rules = _calculator.rules
    pressure = rules.pressure_range()
    pressure_kpa = tuple(p / mmhg_from_kpa(1.0) for p in pressure)
    limited = [(name, rules.value_range(name)) for name in PROPERTIES]
    ranges = ", ".join(f"{name} {_range_text(*bounds, '')}".rstrip() for name, bounds in limited
                       if bounds != (float("-inf"), float("inf")))
    state.__doc__ = state.__doc__.format(
        pressure_range=f"{_range_text(*pressure, 'mmHg')}, about {_range_text(*pressure_kpa, 'kPa')}",
        value_rules=f"finite numbers; {ranges}" if ranges else "finite numbers")


def mmhg_from_kpa(kpa):
    """A pressure in kPa as mmHg (101.325 kPa gives exactly 760 mmHg)."""
    return _engine.vapcore_mmhg_from_kpa(float(kpa))


_document_rules()

for _relation in RELATIONS:
    globals()[_relation.name] = make_relation(_engine, _relation)
del _relation

__all__ = ["VapcoreError", "State", "PROPERTIES", "state", "mmhg_from_kpa", "library_path"] + \
    [r.name for r in RELATIONS] + \
    ["process", "mix", "heat", "coil", "coil_adp", "humidify", "ProcessFigures", "CoilLine", "ProcessError"]
