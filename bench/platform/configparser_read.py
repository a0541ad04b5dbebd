"""Reads every key of an INI file with configparser, several times; prints the median in ms.

Usage: configparser_read.py FILE RUNS
Each run parses the file anew and reads every key of every section, as a program loading a
virtual bank file would.
"""
import configparser
import statistics
import sys
import time


def read_every_key(path):
    parser = configparser.ConfigParser()
    parser.read(path, encoding="latin-1")
    count = 0
    for section in parser.sections():
        for key in parser.options(section):
            parser.get(section, key)
            count += 1
    return count


def main():
    path, runs = sys.argv[1], int(sys.argv[2])
    times = []
    count = 0
    for _ in range(runs):
        start = time.perf_counter()
        count = read_every_key(path)
        times.append((time.perf_counter() - start) * 1000.0)
    print(f"{statistics.median(times):.4f} {count}")


if __name__ == "__main__":
    main()
