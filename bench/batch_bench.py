#!/usr/bin/env python3
"""Times `vapcore batch` on a generated CSV file of DB and RH rows and
reports the wall time, rows per second and the peak memory of the run, beside
the peak memory of a run on a tenth of the rows (flat memory shows as two
close figures).

    python3 bench/batch_bench.py build/bin/vapcore [--rows 1000000]
    python3 bench/batch_bench.py build/bin/vapcore --big 2   # a 2 GB input

--big N writes about N GB of input: the same rows, each with a long note
column, to check that a file larger than memory streams through in constant
memory. The files go to a temporary folder (--folder to choose it) and are
removed at the end.
"""
import argparse
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time


def write_input(path, rows, note_bytes):
    note = "n" * note_bytes
    with open(path, "w") as f:
        f.write("DB,RH,note\n" if note_bytes else "DB,RH\n")
        chunk = []
        for i in range(rows):
            db = -10.0 + (i * 7919 % 5500) / 100.0     # -10 .. 45 degC
            rh = 5.0 + (i * 104729 % 9000) / 100.0     # 5 .. 95 %
            chunk.append(f"{db:.2f},{rh:.2f},{note}\n" if note_bytes else f"{db:.2f},{rh:.2f}\n")
            if len(chunk) == 100000:
                f.write("".join(chunk))
                chunk.clear()
        f.write("".join(chunk))


def high_water_kib(pid, program):
    """The peak resident size of a running program's own memory, or 0 while
    the child is still a copy of this interpreter."""
    try:
        with open(f"/proc/{pid}/comm") as f:
            if f.read().strip() != os.path.basename(program)[:15]:
                return 0
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def run_batch(tool, input_path, output_path):
    """Runs one batch in a child process; returns (seconds, CPU seconds, peak KiB, exit status).

    The peak is sampled from the program's own memory while it runs: the
    rusage figure would also count the interpreter it was started from."""
    start = time.monotonic()
    cpu_before = resource.getrusage(resource.RUSAGE_CHILDREN)
    child = subprocess.Popen([tool, "batch", input_path, "--given", "DB,RH", "-o", output_path])
    peak = 0
    while child.poll() is None:
        peak = max(peak, high_water_kib(child.pid, tool))
        time.sleep(0.02)
    seconds = time.monotonic() - start
    cpu_after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (cpu_after.ru_utime - cpu_before.ru_utime) + (cpu_after.ru_stime - cpu_before.ru_stime)
    return seconds, cpu, peak, child.returncode


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("tool", help="the vapcore program")
    parser.add_argument("--rows", type=int, default=1_000_000)
    parser.add_argument("--big", type=float, default=0, help="write about this many GB of input instead")
    parser.add_argument("--folder", default=None)
    args = parser.parse_args()

    folder = tempfile.mkdtemp(prefix="vapcore-bench-", dir=args.folder)
    try:
        note_bytes = 0
        rows = args.rows
        if args.big:
            note_bytes = 2000
            rows = int(args.big * 1e9 / (note_bytes + 13))
        big_in = os.path.join(folder, "in.csv")
        small_in = os.path.join(folder, "small.csv")
        write_input(big_in, rows, note_bytes)
        write_input(small_in, max(1, rows // 10), note_bytes)
        size = os.path.getsize(big_in)

        small_s, _, small_kib, small_status = run_batch(args.tool, small_in, os.path.join(folder, "small-out.csv"))
        big_s, big_cpu, big_kib, big_status = run_batch(args.tool, big_in, os.path.join(folder, "out.csv"))
        with open(os.path.join(folder, "out.csv"), "rb") as f:
            lines = sum(chunk.count(b"\n") for chunk in iter(lambda: f.read(1 << 20), b""))

        print(f"input           {rows} rows, {size / 1e6:.1f} MB")
        print(f"wall time       {big_s:.2f} s  ({rows / big_s:,.0f} rows/s), exit status {big_status}")
        print(f"CPU time        {big_cpu:.2f} s on {os.cpu_count()} cores "
              f"(load average {os.getloadavg()[0]:.1f} at the end)")
        print(f"peak memory     {big_kib / 1024:.1f} MiB  ({rows // 10} rows: {small_kib / 1024:.1f} MiB "
              f"in {small_s:.2f} s, exit status {small_status})")
        print(f"output rows     {lines - 1}")
        ok = big_status == 0 and small_status == 0 and lines - 1 == rows
        return 0 if ok else 1
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
