"""The engine's elementary relations, one function each, in MKS units.

Every function takes plain numbers (or arrays, evaluated element by element)
and returns the relation's result. Units: temperatures in degC, relative
humidity and degree of saturation in %, absolute humidity in kg of water
vapour per kg of dry air (kg/kg'), specific volume in m3 per kg of dry air,
pressures in mmHg (760 mmHg = 101.325 kPa), specific enthalpy in kcal per kg
of dry air (1 kcal = 4.1868 kJ). Every relation works at the standard total
pressure of 760 mmHg.

The relations, the meaning and unit of their inputs and results, and where
they fail are the library's own (vapcore_relation_info). Each call asks the
library for the relation's result code along with its value
(vapcore_relation), so a failure raises VapcoreError and a true 0.0 is
returned, whatever the inputs.
"""
import ctypes
import inspect
from collections import namedtuple

from . import _library
from ._errors import VapcoreError
from .states import is_scalar, same_length_lists

try:
    import numpy
except ImportError:  # plain lists then
    numpy = None

Relation = namedtuple("Relation", "name c_name ordinal inputs result limits")


def _relations_of(library):
    relations = []
    for ordinal, info in _library.relation_infos(library):
        c_name = info.name.decode()
        inputs = tuple(q.symbol.decode().lower() for q in info.inputs[:info.inputCount])
        relations.append(Relation(c_name[2:].lower(), c_name, ordinal, inputs, info.result.symbol.decode().lower(),
                                  info.limits.decode()))
    return relations


def _described(library):
    return {symbol.lower(): f"{meaning}, {unit}" for symbol, (meaning, unit) in _library.quantities(library).items()}


RELATIONS = _relations_of(_library.library())
# Each quantity a relation takes or gives, in words with its unit:
# "db" -> "dry-bulb temperature, degC".
QUANTITIES = _described(_library.library())


def _evaluate_one(library, relation, args):
    args = tuple(float(a) for a in args)
    second = args[1] if len(args) > 1 else 0.0
    result = ctypes.c_double()
    if library.vapcore_relation(relation.ordinal, args[0], second, ctypes.byref(result)) == _library.OK:
        return result.value
    reason = f"{relation.name} has no result for these values"
    if relation.limits:
        reason += f" ({relation.limits})"
    raise VapcoreError(relation.inputs, args, reason)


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
    result = QUANTITIES[relation.result]
    lines = [result[0].upper() + result[1:] + "."]
    if relation.limits:
        lines += ["", relation.limits[0].upper() + relation.limits[1:] + "."]
    lines += ["", "Arguments:"]
    lines += [f"  {name}: {QUANTITIES[name]}" for name in relation.inputs]
    lines += ["", f"Returns {result}.", "",
              f"Raises VapcoreError when the relation fails (the C function {relation.c_name} "
              "then answers 0.0). Array arguments are broadcast and evaluated element by element."]
    return "\n".join(lines)
