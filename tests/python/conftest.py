"""Shared helpers of the vapcore package tests.

The package under test is the build tree's copy (PYTHONPATH); an outside
VAPCORE_LIBRARY would make it load another library, so it is dropped."""
import os

os.environ.pop("VAPCORE_LIBRARY", None)


def half_unit(figure):
    """Half a unit in the last written digit of a decimal figure."""
    mantissa = figure.lower().split("e")[0]
    decimals = len(mantissa.split(".")[1]) if "." in mantissa else 0
    exponent = int(figure.lower().split("e")[1]) if "e" in figure.lower() else 0
    return 0.5 * 10.0 ** (exponent - decimals)


def agrees(value, figure):
    """Whether a value rounds to a reference figure written to its digits."""
    return abs(value - float(figure)) <= half_unit(figure) * (1.0 + 1e-9)
