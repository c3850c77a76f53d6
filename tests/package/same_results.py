"""Whether two builds of the engine library give the same bits.

Usage: same_results.py LIBRARY_A LIBRARY_B

The package build compiles with the distribution's flags (other optimisation,
stack protection, fortified calls), the project's release build with its own;
both must compute every state bit for bit alike. Each library computes the
complete states of every pair of given properties, on the same pseudo-random
values, at three total pressures and in both unit systems, through
vapcore_states; the states' bytes and result codes are compared by digest.
Each library runs in a process of its own: the loader keeps one library per
name in a process.
"""
import ctypes
import hashlib
import random
import subprocess
import sys

VALUES_PER_PAIR = 2000
PRESSURES_MMHG = (760.0, 500.0, 1100.0)
UNITS = (0, 1)  # kcal/kg, kJ/kg
# Property codes (DB, RH, AH, EN, SV, WB, DP) and the spans the values are drawn from,
# a little beyond what the engine accepts, so failures are compared too.
SPANS = {0: (-30.0, 70.0), 1: (-5.0, 105.0), 2: (-0.001, 0.04), 3: (-15.0, 130.0), 4: (0.7, 1.0),
         5: (-30.0, 50.0), 6: (-30.0, 40.0)}


class State(ctypes.Structure):
    _fields_ = [(name, ctypes.c_double) for name in ("DB", "RH", "AH", "EN", "SV", "WB", "DP")]


def digest(library_path):
    """The digest of every state and code the library at `library_path`
    gives, and how many states succeeded."""
    library = ctypes.CDLL(library_path)
    states_of = library.vapcore_states
    states_of.restype = ctypes.c_long
    states_of.argtypes = [ctypes.c_int, ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p, ctypes.c_long,
                          ctypes.c_int, ctypes.c_double, ctypes.c_void_p, ctypes.c_void_p]
    draw = random.Random(7)
    summary = hashlib.sha256()
    successes = 0
    for first in SPANS:
        for second in SPANS:
            if first >= second:
                continue
            values1 = (ctypes.c_double * VALUES_PER_PAIR)(*[draw.uniform(*SPANS[first]) for _ in range(VALUES_PER_PAIR)])
            values2 = (ctypes.c_double * VALUES_PER_PAIR)(*[draw.uniform(*SPANS[second]) for _ in range(VALUES_PER_PAIR)])
            for pressure in PRESSURES_MMHG:
                for units in UNITS:
                    states = (State * VALUES_PER_PAIR)()
                    codes = (ctypes.c_int * VALUES_PER_PAIR)()
                    successes += states_of(first, values1, second, values2, VALUES_PER_PAIR, units, pressure,
                                           states, codes)
                    summary.update(bytes(states))
                    summary.update(bytes(codes))
    return summary.hexdigest(), successes


def digest_in_own_process(library_path):
    digest_text, successes = subprocess.run([sys.executable, __file__, "--digest", library_path], check=True,
                                            capture_output=True, text=True).stdout.split()
    return digest_text, int(successes)


def main():
    if sys.argv[1:2] == ["--digest"]:
        print(*digest(sys.argv[2]))
        return 0
    first, second = sys.argv[1:3]
    (digest1, successes1), (digest2, successes2) = [digest_in_own_process(path) for path in (first, second)]
    count = 21 * len(PRESSURES_MMHG) * len(UNITS) * VALUES_PER_PAIR
    if digest1 != digest2 or successes1 != successes2:
        print(f"DIFFERENT: the {count} states of {first} and {second} differ "
              f"({successes1} and {successes2} succeeded; {digest1[:16]} against {digest2[:16]})")
        return 1
    # Most values make a state: a comparison of failures alone would prove little.
    if successes1 < count // 2:
        print(f"FAILED: only {successes1} of {count} states succeeded")
        return 1
    print(f"{count} states ({successes1} succeeded), the same bits from {first} and {second} ({digest1[:16]})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
