"""Writes a bank file with configparser as a careful Python program saves one; prints the median in ms.

Usage: configparser_write.py SOURCE TARGET RUNS
SOURCE is read once, untimed. Each run writes every section and key into a temporary file beside
TARGET, syncs it and replaces TARGET with it, as a save that never leaves half a file does.
"""
import configparser
import os
import statistics
import sys
import time


def main():
    source, target, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    parser = configparser.RawConfigParser(strict=False)
    parser.optionxform = str  # keys keep their case
    parser.read(source, encoding="latin-1")
    keys = sum(len(parser.options(section)) for section in parser.sections())
    temporary = target + ".tmp"
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        with open(temporary, "w", encoding="latin-1", newline="\r\n") as out:
            parser.write(out, space_around_delimiters=False)
            out.flush()
            os.fsync(out.fileno())
        os.replace(temporary, target)
        times.append((time.perf_counter() - start) * 1000.0)
    print(f"{statistics.median(times):.4f} {keys}")


if __name__ == "__main__":
    main()
