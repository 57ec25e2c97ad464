#!/usr/bin/env python3
"""Scan figures beside two peer DBF readers, in one run.

Runs bench_scan (which writes a table of N records and one whose records
after the first are all deleted, and times the fread and pread loops, both
drivers' scans and both drivers' browse go bottom), then reads the same two
files with python3-dbfread and python3-dbf where they are installed, and
prints every figure as a ratio to the fread loop. A peer reads each record
and its field values; on the table of deleted records it passes over the
deleted ones, as the browse's go bottom does.

Usage: bench/scan_peers.py [build folder [records]]   (default: build-perf 1000000)
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROUNDS = 3

# A peer reads every record's field values; each prints the count it read.
PEERS = {
    "python3-dbfread": (
        "dbfread",
        "import sys, dbfread\n"
        "n = 0\n"
        "for record in dbfread.DBF(sys.argv[1], load=False):\n"
        "    n += len(record)\n"
        "print(n)\n",
    ),
    "python3-dbf": (
        "dbf",
        "import sys, dbf\n"
        "t = dbf.Table(sys.argv[1])\n"
        "t.open(dbf.READ_ONLY)\n"
        "n = 0\n"
        "for record in t:\n"
        "    if not dbf.is_deleted(record):\n"
        "        n += len(tuple(record))\n"
        "t.close()\n"
        "print(n)\n",
    ),
}


def python_with(module):
    """An interpreter that can import the module: the system's one first,
    where Debian's packages install."""
    for candidate in ("/usr/bin/python3", sys.executable):
        if candidate and os.path.exists(candidate):
            probe = subprocess.run([candidate, "-c", "import " + module],
                                   capture_output=True)
            if probe.returncode == 0:
                return candidate
    return None


def best_time(argv):
    best = None
    for _ in range(ROUNDS):
        start = time.perf_counter()
        subprocess.run(argv, check=True, capture_output=True)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


def startup_time(python):
    return best_time([python, "-c", "pass"])


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build-perf"
    records = sys.argv[2] if len(sys.argv) > 2 else "1000000"
    bench = os.path.join(build, "bin", "bench_scan")
    folder = tempfile.mkdtemp(prefix="bench-scan-peers-")
    try:
        out = subprocess.run([bench, folder, records], check=True, capture_output=True,
                             text=True).stdout
        print(out.split("\nfigure")[0].rstrip())
        figures = {}
        for line in out.splitlines():
            if line.startswith("figure "):
                _, name, value = line.split()
                figures[name] = float(value)
        fread = figures["fread"]

        print("\npeers on the same files (best of %d, the interpreter's start taken off)" % ROUNDS)
        print("%-16s %-12s %10s %12s %14s" % ("peer", "table", "seconds", "/ fread",
                                            "/ our best"))
        ours = {"scan": min(figures["local"], figures["engine"]),
                "deleted": min(figures["local-bottom"], figures["engine-bottom"])}
        for peer, (module, script) in PEERS.items():
            python = python_with(module)
            if python is None:
                print("%-16s not installed" % peer)
                continue
            start_cost = startup_time(python)
            for table, file in (("scan", "SCAN.DBF"), ("deleted", "HIDDEN.DBF")):
                path = os.path.join(folder, file)
                seconds = best_time([python, "-c", script, path]) - start_cost
                print("%-16s %-12s %10.4f %12.2f %14.2f" % (peer, table, seconds,
                                                             seconds / fread,
                                                             seconds / ours[table]))
        print("\n(scan: every record of SCAN.DBF; deleted: HIDDEN.DBF, whose records after "
              "the first are deleted;\n our best: the faster driver's scan, or go bottom)")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
