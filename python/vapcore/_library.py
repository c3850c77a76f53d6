"""Finding and loading the engine library, and the C prototypes used.

The library is looked for, in this order:

1. the file named by the environment variable ``VAPCORE_LIBRARY``; when it
   is set and cannot be loaded, that is an error (no quiet fallback);
2. next to this package, at the place recorded in ``_location.py`` when the
   package was built or installed (the build tree's ``bin`` folder, or the
   installed library folder of the same prefix);
3. the system loader's own search for ``libvapcore.so.1``
   (``LD_LIBRARY_PATH``, the loader cache, the standard folders).
"""
import ctypes
import os

LIBRARY_NAME = "libvapcore.so.1"
ENVIRONMENT_OVERRIDE = "VAPCORE_LIBRARY"


class VapcoreState(ctypes.Structure):
    """The C state record: seven doubles in state-vector order."""

    _fields_ = [(name, ctypes.c_double) for name in ("DB", "RH", "AH", "EN", "SV", "WB", "DP")]


def _recorded_library_dir():
    """The library folder recorded beside the package, or None."""
    try:
        from . import _location
    except ImportError:
        return None
    package_dir = os.path.dirname(os.path.abspath(__file__))
    return os.path.normpath(os.path.join(package_dir, _location.LIBRARY_DIR))


def candidate_paths():
    """The places tried, in order, as (description, path or bare name)."""
    override = os.environ.get(ENVIRONMENT_OVERRIDE)
    if override:
        return [(ENVIRONMENT_OVERRIDE, override)]
    candidates = []
    recorded = _recorded_library_dir()
    if recorded is not None:
        candidates.append(("beside the package", os.path.join(recorded, LIBRARY_NAME)))
    candidates.append(("the loader's search", LIBRARY_NAME))
    return candidates


def load_library():
    """Loads the engine library; raises ImportError naming every place tried."""
    tried = []
    for description, path in candidate_paths():
        if os.sep in path and not os.path.exists(path):
            tried.append(f"{path} ({description}): no such file")
            continue
        try:
            library = ctypes.CDLL(path)
        except OSError as error:
            tried.append(f"{path} ({description}): {error}")
            continue
        _declare_prototypes(library)
        return library
    raise ImportError("vapcore: the engine library could not be loaded:\n  " + "\n  ".join(tried))


OK = 1


class VapcoreQuantity(ctypes.Structure):
    """A quantity as the library describes it: symbol, meaning and unit."""

    _fields_ = [("symbol", ctypes.c_char_p), ("meaning", ctypes.c_char_p), ("unit", ctypes.c_char_p)]


class VapcoreRelationInfo(ctypes.Structure):
    """The library's description of one relation (vapcore_relation_info)."""

    _fields_ = [("name", ctypes.c_char_p), ("inputCount", ctypes.c_int), ("inputs", VapcoreQuantity * 2),
                ("result", VapcoreQuantity), ("limits", ctypes.c_char_p)]


def relation_infos(library):
    """The library's relations as (ordinal, VapcoreRelationInfo), from ordinal 1 on."""
    infos = []
    while True:
        info = VapcoreRelationInfo()
        if library.vapcore_relation_info(len(infos) + 1, ctypes.byref(info)) != OK:
            return infos
        infos.append((len(infos) + 1, info))


def quantities(library):
    """Every quantity the relations take or give: symbol ("DB") -> (meaning, unit)."""
    found = {}
    for _, info in relation_infos(library):
        for quantity in list(info.inputs[:info.inputCount]) + [info.result]:
            found[quantity.symbol.decode()] = (quantity.meaning.decode(), quantity.unit.decode())
    return found


def _declare(function, restype, argtypes):
    function.restype = restype
    function.argtypes = argtypes


def _declare_prototypes(library):
    _declare(library.vapcore_relation_info, ctypes.c_int, [ctypes.c_int, ctypes.POINTER(VapcoreRelationInfo)])
    _declare(library.vapcore_relation, ctypes.c_int,
             [ctypes.c_int, ctypes.c_double, ctypes.c_double, ctypes.POINTER(ctypes.c_double)])
    for _, info in relation_infos(library):
        _declare(getattr(library, info.name.decode()), ctypes.c_double, [ctypes.c_double] * info.inputCount)
    _declare(library.V_Ver, ctypes.c_void_p, [])
    _declare(library.SysStringByteLen, ctypes.c_uint, [ctypes.c_void_p])
    _declare(library.SysFreeString, None, [ctypes.c_void_p])
    _declare(library.vapcore_state, ctypes.c_int,
             [ctypes.c_int, ctypes.c_double, ctypes.c_int, ctypes.c_double, ctypes.c_int, ctypes.c_double,
              ctypes.POINTER(VapcoreState)])
    _declare(library.vapcore_states, ctypes.c_long,
             [ctypes.c_int, ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p, ctypes.c_long, ctypes.c_int,
              ctypes.c_double, ctypes.c_void_p, ctypes.c_void_p])
    _declare(library.vapcore_mmhg_from_kpa, ctypes.c_double, [ctypes.c_double])
    _declare(library.vapcore_states_at, ctypes.c_long,
             [ctypes.c_int, ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_long,
              ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p])
    _declare(library.vapcore_mmhg_from_kpa_array, None, [ctypes.c_void_p, ctypes.c_long, ctypes.c_void_p])
    _declare(library.vapcore_check_value, ctypes.c_int, [ctypes.c_int, ctypes.c_double])
    _declare(library.vapcore_check_pressure, ctypes.c_int, [ctypes.c_double])
    _declare(library.vapcore_value_range, ctypes.c_int,
             [ctypes.c_int, ctypes.POINTER(ctypes.c_double), ctypes.POINTER(ctypes.c_double)])
    _declare(library.vapcore_pressure_range, None, [ctypes.POINTER(ctypes.c_double), ctypes.POINTER(ctypes.c_double)])


_loaded = None


def library():
    """The engine library, loaded at the first call (load_library)."""
    global _loaded
    if _loaded is None:
        _loaded = load_library()
    return _loaded


class _DlInfo(ctypes.Structure):
    _fields_ = [("dli_fname", ctypes.c_char_p), ("dli_fbase", ctypes.c_void_p),
                ("dli_sname", ctypes.c_char_p), ("dli_saddr", ctypes.c_void_p)]


def loaded_file(library):
    """The file the library was loaded from, also when the loader searched
    for it by bare name; the name it was loaded by when that is unknown."""
    try:
        dladdr = ctypes.CDLL(None).dladdr
    except (OSError, AttributeError):
        return library._name
    dladdr.restype = ctypes.c_int
    dladdr.argtypes = [ctypes.c_void_p, ctypes.POINTER(_DlInfo)]
    info = _DlInfo()
    if dladdr(ctypes.cast(library.V_Ver, ctypes.c_void_p), ctypes.byref(info)) == 0 or not info.dli_fname:
        return library._name
    return os.fsdecode(info.dli_fname)


def library_version(library):
    """The library's file version text ("1.5.0.19"), or None when unreadable."""
    text = library.V_Ver()
    if not text:
        return None
    try:
        length = library.SysStringByteLen(text)
        return ctypes.string_at(text, length).decode("ascii", "replace")
    finally:
        library.SysFreeString(text)
