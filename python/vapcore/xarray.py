"""Moist-air states of gridded data: xarray DataArrays in, a Dataset out.

    >>> import vapcore.xarray
    >>> day = vapcore.xarray.state(db=t2m, dp=d2m, pressure=sp, properties=("wb",))

Each given DataArray names its unit in its ``units`` attribute; the values
are taken to the package's units (degC, %, kg/kg, kJ/kg, m3/kg, kPa) and
handed to vapcore.state, so in those units the result has the bits of one
NumPy call. Dask-backed inputs stay lazy: the states are computed chunk by
chunk wherever Dask runs the graph (a local scheduler or any cluster), one
call of vapcore.state per chunk. xarray is imported at the first call and
Dask only by xarray, when the inputs are Dask arrays.
"""
import numpy

from . import state as _state
from .states import PROPERTIES, asked_properties, unit_code

# Accepted spellings of each given's unit, and how a value in that unit
# becomes one in the package's unit (None: it already is).
_CELSIUS = {"degC": None, "°C": None, "deg_C": None, "degree_Celsius": None, "Celsius": None,
            "K": lambda kelvin: kelvin - 273.15}
_GIVEN_UNITS = {
    "db": _CELSIUS,
    "wb": _CELSIUS,
    "dp": _CELSIUS,
    "rh": {"%": None, "percent": None, "1": lambda fraction: fraction * 100.0},
    "ah": {"kg/kg": None, "kg kg-1": None, "1": None, "g/kg": lambda grams: grams / 1000.0,
           "g kg-1": lambda grams: grams / 1000.0},
    "en": {"kJ/kg": None, "kJ kg-1": None, "J/kg": lambda joules: joules / 1000.0,
           "J kg-1": lambda joules: joules / 1000.0},
    "sv": {"m3/kg": None, "m3 kg-1": None},
}
# The total pressure in kPa; Pa go to vapcore.state as Pa.
_PRESSURE_UNITS = {"kPa": ("pressure_kpa", None), "hPa": ("pressure_kpa", lambda hpa: hpa / 10.0),
                   "mbar": ("pressure_kpa", lambda hpa: hpa / 10.0), "Pa": ("pressure_pa", None)}

# Attributes of each result: unit (SI), long name and CF standard name.
_RESULT_ATTRIBUTES = {
    "db": ("degC", "dry-bulb temperature", "air_temperature"),
    "rh": ("%", "relative humidity", "relative_humidity"),
    "ah": ("kg/kg", "absolute humidity (water vapour per dry air)", "humidity_mixing_ratio"),
    "en": ("kJ/kg", "specific enthalpy per kg of dry air", None),
    "sv": ("m3/kg", "specific volume per kg of dry air", None),
    "wb": ("degC", "thermodynamic wet-bulb temperature (ice on the bulb below 0 degC)", "wet_bulb_temperature"),
    "dp": ("degC", "dew-point temperature (frost point below 0 degC)", "dew_point_temperature"),
}


def state(*, db=None, rh=None, ah=None, en=None, sv=None, wb=None, dp=None, pressure=None, units="SI",
          errors="raise", properties=None):
    """The states of moist air over xarray DataArrays, as a Dataset.

    Give two properties by keyword, as vapcore.state takes them, each a
    DataArray (NumPy- or Dask-backed) whose ``units`` attribute is one of:
      db, wb, dp  K, degC, °C (deg_C, degree_Celsius)
      rh          % or 1 (a fraction)
      ah          kg/kg or g/kg (kg kg-1, g kg-1)
      en          kJ/kg or J/kg
      sv          m3/kg
    or a plain number in the package's unit (degC, %, kg/kg, kJ/kg, m3/kg).
    pressure: the total pressure, a DataArray in Pa, hPa or kPa (a surface
      pressure per point), a number in kPa, or None for 101.325 kPa.
    Inputs are broadcast against each other by dimension name and must
    share their coordinates (xarray's exact join).
    units, errors and properties as for vapcore.state; with errors="raise"
      over Dask, the index named is the element's within its chunk.

    Returns a Dataset with a variable per member asked for (all seven by
    default: db, rh, ah, en, sv, wb, dp), with the inputs' dimensions and
    coordinates, and attributes units, long_name and, where CF has one,
    standard_name. Dask-backed inputs give Dask-backed variables: nothing
    is computed until the Dataset is.
    """
    import xarray

    given = {name: value for name, value in
             dict(db=db, rh=rh, ah=ah, en=en, sv=sv, wb=wb, dp=dp).items() if value is not None}
    if len(given) != 2:
        raise TypeError(f"give exactly two of {', '.join(PROPERTIES)}, not {len(given)}")
    asked = asked_properties(properties)
    unit_code(units)
    if errors not in ("raise", "nan"):
        raise ValueError('errors must be "raise" or "nan"')
    names = list(given)
    inputs = [_in_package_units(name, value) for name, value in given.items()]
    pressure_keyword = None
    if pressure is not None:
        pressure_keyword, pressure = _pressure_for_state(pressure)
        inputs.append(pressure)
    compute = _ChunkState(names, pressure_keyword, units, errors, asked)
    results = xarray.apply_ufunc(compute, *inputs, output_core_dims=[[]] * len(asked), dask="parallelized",
                                 output_dtypes=[numpy.float64] * len(asked), keep_attrs="drop")
    if len(asked) == 1:
        results = (results,)
    dataset = xarray.Dataset({name: result for name, result in zip(asked, results)})
    for name in asked:
        dataset[name].attrs = _attributes(name, units)
    return dataset


class _ChunkState:
    """vapcore.state over one chunk of NumPy arrays (picklable, for Dask
    workers): a tuple of the members asked for, or the one member alone."""

    def __init__(self, names, pressure_keyword, units, errors, asked):
        self.names = names
        self.pressure_keyword = pressure_keyword
        self.units = units
        self.errors = errors
        self.asked = asked

    def __call__(self, *arrays):
        given = dict(zip(self.names, arrays))
        if self.pressure_keyword is not None:
            given[self.pressure_keyword] = arrays[2]
        result = _state(**given, units=self.units, errors=self.errors, properties=self.asked)
        return tuple(result) if len(result) > 1 else result[0]


def _unit_of(name, value, accepted):
    unit = value.attrs.get("units")
    if unit is None:
        raise ValueError(f"{name}: a DataArray must name its unit in attrs['units'] (one of {', '.join(accepted)})")
    unit = str(unit).strip()
    if unit not in accepted:
        raise ValueError(f"{name}: unit {unit!r} is not one of {', '.join(accepted)}")
    return unit


def _is_data_array(value):
    return hasattr(value, "attrs") and hasattr(value, "dims")


def _in_package_units(name, value):
    """A given DataArray in the package's unit (a plain number is taken as given)."""
    if not _is_data_array(value):
        return value
    accepted = _GIVEN_UNITS[name]
    convert = accepted[_unit_of(name, value, accepted)]
    return value if convert is None else convert(value)


def _pressure_for_state(pressure):
    """The keyword of vapcore.state and the pressure in its unit."""
    if not _is_data_array(pressure):
        return "pressure_kpa", pressure
    keyword, convert = _PRESSURE_UNITS[_unit_of("pressure", pressure, _PRESSURE_UNITS)]
    return keyword, pressure if convert is None else convert(pressure)


def _attributes(name, units):
    unit, long_name, standard_name = _RESULT_ATTRIBUTES[name]
    if name == "en" and str(units).upper() == "MKS":
        unit = "kcal/kg"
    attributes = {"units": unit, "long_name": long_name}
    if standard_name:
        attributes["standard_name"] = standard_name
    return attributes
