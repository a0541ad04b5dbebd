"""Reads a bank file with configparser as a Python program loads one; prints the median in ms.

Usage: configparser_read.py SOURCE RUNS
Each run opens SOURCE, parses it whole and takes every value of every section, as a load that
reads all the entries and wave sections does.
"""
import configparser
import statistics
import sys
import time


def main():
    source, runs = sys.argv[1], int(sys.argv[2])
    times = []
    keys = 0
    for _ in range(runs):
        start = time.perf_counter()
        parser = configparser.RawConfigParser(strict=False)
        parser.optionxform = str  # keys keep their case
        parser.read(source, encoding="latin-1")
        keys = 0
        for section in parser.sections():
            for key in parser.options(section):
                parser.get(section, key)
                keys += 1
        times.append((time.perf_counter() - start) * 1000.0)
    print(f"{statistics.median(times):.4f} {keys}")


if __name__ == "__main__":
    main()
