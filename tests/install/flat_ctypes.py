#!/usr/bin/env python3
"""The flat interface of an installed engine library, called through ctypes.

Usage: flat_ctypes.py LIBRARY

Checks the reference figures of the V_ functions, the exact 0.0 of a failed
relation, and the counted version string of V_Ver, released by the library's
SysFreeString.
"""
import ctypes
import sys


def half_unit(figure):
    """Half a unit of the last written digit of a decimal figure."""
    decimals = len(figure.split(".")[1]) if "." in figure else 0
    return 0.5 * 10.0 ** -decimals


def main(path):
    lib = ctypes.CDLL(path)
    failures = []

    def flat(name, arity):
        function = getattr(lib, name)
        function.restype = ctypes.c_double
        function.argtypes = [ctypes.c_double] * arity
        return function

    figures = [
        ("V_DB2PWS", (20.0,), "17.5458"),
        ("V_DBAH2EN", (20.0, 0.01), "10.8632"),
        ("V_DBRH2AH", (20.0, 50.0), "0.00726303"),
        ("V_RHWB2DB", (50.0, 15.0), "21.48582"),
        ("V_SVEN2DB", (0.85, 10.0), "23.47311"),
    ]
    for name, args, figure in figures:
        value = flat(name, len(args))(*args)
        if abs(value - float(figure)) > half_unit(figure) * (1.0 + 1e-9):
            failures.append(f"{name}{args} = {value!r}, not {figure}")

    for name, args in [("V_SVEN2DB", (400.0, 10.0)), ("V_DBRH2AH", (400.0, 50.0))]:
        value = flat(name, len(args))(*args)
        if value != 0.0:
            failures.append(f"{name}{args} = {value!r}, not exactly 0.0")

    lib.V_Ver.restype = ctypes.c_void_p
    lib.V_Ver.argtypes = []
    lib.SysStringByteLen.restype = ctypes.c_uint
    lib.SysStringByteLen.argtypes = [ctypes.c_void_p]
    lib.SysFreeString.restype = None
    lib.SysFreeString.argtypes = [ctypes.c_void_p]
    version = lib.V_Ver()
    if not version:
        failures.append("V_Ver() returned null")
    else:
        length = lib.SysStringByteLen(version)
        text = ctypes.string_at(version, length + 1)
        lib.SysFreeString(version)
        if length != 8 or text != b"1.5.0.19\0":
            failures.append(f"V_Ver() = {text!r} of {length} bytes, not b'1.5.0.19'")

    for failure in failures:
        print("FAILED:", failure)
    print(f"{len(figures) + 3 - len(failures)} of {len(figures) + 3} checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
