"""Compares the symbols a shared library exports with a Debian symbols file.

Usage: check_symbols.py [--nm NM] [--cxxfilt CXXFILT] [--drop NAME] [--add NAME] LIBRARY SYMBOLS_FILE

Fails, naming each symbol, when the library exports a symbol the file does
not list (a new function needs its line, with the package version it first
appears in) or the file lists one the library no longer exports. --drop and
--add change the file's list before the comparison, to show the check at
work on a file that is out of date. C++ symbols are compared by their
demangled names, as the file's (c++) lines give them.
"""
import argparse
import subprocess
import sys

# Symbols of the link itself, which dpkg-gensymbols leaves out too.
LINKER_SYMBOLS = {"_init", "_fini", "_edata", "_end", "__bss_start"}


def exported_symbols(nm, cxxfilt, library):
    """The names of the defined dynamic symbols of `library`: the plain
    names and the demangled C++ ones."""
    listing = subprocess.run([nm, "--dynamic", "--defined-only", "--format=posix", library],
                             check=True, capture_output=True, text=True).stdout
    names = {line.split()[0] for line in listing.splitlines() if line.strip()} - LINKER_SYMBOLS
    mangled = sorted(name for name in names if name.startswith("_Z"))
    demangled = subprocess.run([cxxfilt], input="\n".join(mangled), check=True, capture_output=True,
                               text=True).stdout.splitlines()
    return names - set(mangled), set(demangled)


def listed_symbols(path):
    """The symbol names of a symbols file: the plain names of lines
    ' name@Base version' and the C++ ones of ' (c++)"demangled name@Base" version'."""
    names, cxx_names = set(), set()
    with open(path, encoding="utf-8") as symbols:
        for line in symbols:
            if not line.startswith(" ") or not line.strip():
                continue
            entry = line.strip()
            if entry.startswith('(c++)"'):
                cxx_names.add(entry[len('(c++)"'):entry.rindex('"')].rsplit("@", 1)[0])
            else:
                names.add(entry.split()[0].rsplit("@", 1)[0])
    return names, cxx_names


def report(heading, names, cxx_names):
    print(heading)
    for name in sorted(names):
        print(f'  (c++)"{name}@Base"' if name in cxx_names else f"  {name}@Base")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--nm", default="nm")
    parser.add_argument("--cxxfilt", default="c++filt")
    parser.add_argument("--drop", action="append", default=[])
    parser.add_argument("--add", action="append", default=[])
    parser.add_argument("library")
    parser.add_argument("symbols_file")
    args = parser.parse_args()

    exported_plain, exported_cxx = exported_symbols(args.nm, args.cxxfilt, args.library)
    listed_plain, listed_cxx = listed_symbols(args.symbols_file)
    exported = exported_plain | exported_cxx
    listed = ((listed_plain | listed_cxx) - set(args.drop)) | set(args.add)
    cxx_names = exported_cxx | listed_cxx
    unlisted, vanished = exported - listed, listed - exported
    if unlisted:
        report(f"exported but not listed in {args.symbols_file} (add each with the version it first appears in):",
               unlisted, cxx_names)
    if vanished:
        report(f"listed but not exported by {args.library} (a removed symbol breaks the library's users):",
               vanished, cxx_names)
    if unlisted or vanished:
        print("the symbols file is out of date")
        return 1
    print(f"{len(exported)} exported symbols, all listed in {args.symbols_file}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
