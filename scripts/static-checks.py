#!/usr/bin/env python3
"""Checks the sources with clang-format and clang-tidy and fails on new findings only.

    scripts/static-checks.py [--build DIR] [--jobs N] [--all]   check (what .ci/run does)
    scripts/static-checks.py record [--build DIR]                take today's findings as the baseline

The tree was written before these checks, and several people change it at once, so nothing is
reformatted or mended wholesale. Instead:
- clang-format looks only at the lines changed since the commit named in .ci/format-base
  (git clang-format --diff): a changed line that is not formatted as .clang-format says fails.
- clang-tidy runs over the sources of the project that compile_commands.json names (not the
  generated ones, not the libraries underneath) which changed since that commit, or include a
  project header that did (the build's own dependency records say which): what did not change has
  the findings it had. With --all, or once .clang-tidy itself changed, it runs over all of them.
  Each finding is keyed by file, check and message, without its line, in
  .ci/clang-tidy-baseline.txt. A finding beyond the baseline's count for its key fails; one that
  was mended only says the baseline may shrink.
`record` writes both: the baseline from today's findings and HEAD as the format base. Use it after
mending old findings, or when work formatted before these checks lands.
"""
import argparse
import collections
import concurrent.futures
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
FORMAT_BASE = os.path.join(ROOT, ".ci", "format-base")
TIDY_BASELINE = os.path.join(ROOT, ".ci", "clang-tidy-baseline.txt")
SOURCE_DIRS = ("app", "bench", "card", "data", "lib", "platform", "tests")
FINDING = re.compile(r"^(?P<file>/[^:]+):(?P<line>\d+):(?P<column>\d+): (?P<kind>warning|error): "
                     r"(?P<message>.*?) \[(?P<check>[^\]]+)\]$")


def tool(name):
    for candidate in (name, name + "-14"):
        path = shutil.which(candidate)
        if path:
            return path
    sys.exit(f"static-checks: {name} is missing (scripts/install-deps.sh installs it)")


def project_file(path):
    relative = os.path.relpath(os.path.realpath(path), ROOT)
    top = relative.split(os.sep, 1)[0]
    return relative if top in SOURCE_DIRS else None


def sources(build):
    database = os.path.join(build, "compile_commands.json")
    if not os.path.exists(database):
        sys.exit(f"static-checks: {database} is missing: build first (scripts/build.sh)")
    with open(database) as f:
        entries = json.load(f)
    files = {os.path.realpath(os.path.join(e["directory"], e["file"])) for e in entries}
    return sorted(f for f in files if project_file(f) and f.endswith(".cpp"))


def tidy_one(clang_tidy, build, source):
    header_filter = "^" + re.escape(ROOT) + "/(" + "|".join(SOURCE_DIRS) + ")/"
    run = subprocess.run([clang_tidy, "--quiet", "-p", build, "--header-filter=" + header_filter,
                          # The build uses GCC; its warning flags are no news to clang.
                          "--extra-arg=-Wno-unknown-warning-option", source],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    found = []
    for line in run.stdout.splitlines():
        match = FINDING.match(line)
        if not match:
            continue
        relative = project_file(match["file"])
        if relative is None:
            continue
        message = match["message"].replace(ROOT + "/", "")
        found.append((relative, match["check"], message, int(match["line"])))
    return found


def header_dependencies(build):
    """Each source's project files (itself and the project headers it includes), from ninja's records."""
    run = subprocess.run(["ninja", "-C", build, "-t", "deps"], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True)
    if run.returncode != 0:
        return None
    dependencies = {}
    current = None
    for line in run.stdout.splitlines():
        if line and not line[0].isspace():
            current = None
        elif line.strip() and current is None:
            # The first dependency of an object is its source.
            current = dependencies.setdefault(os.path.realpath(os.path.join(build, line.strip())), set())
        if current is not None and line.strip():
            relative = project_file(os.path.join(build, line.strip()))
            if relative:
                current.add(relative)
    return dependencies


def changed_since(base):
    run = subprocess.run(["git", "-C", ROOT, "diff", "--name-only", base, "--"], stdout=subprocess.PIPE,
                         text=True, check=True)
    new = subprocess.run(["git", "-C", ROOT, "ls-files", "--others", "--exclude-standard"],
                         stdout=subprocess.PIPE, text=True, check=True)
    return set(run.stdout.split()) | set(new.stdout.split())


def checks_identity():
    """What the .clang-tidy files of the tree say, as one hash: the baseline holds the one it was made with."""
    digest = hashlib.sha256()
    listed = subprocess.run(["git", "-C", ROOT, "ls-files", "--cached", "--others", "--exclude-standard",
                             ".clang-tidy", "*/.clang-tidy"], stdout=subprocess.PIPE, text=True, check=True)
    for name in sorted(set(listed.stdout.split())):
        digest.update(name.encode() + b"\0")
        with open(os.path.join(ROOT, name), "rb") as f:
            digest.update(f.read() + b"\0")
    return digest.hexdigest()


def baseline_checks():
    if os.path.exists(TIDY_BASELINE):
        with open(TIDY_BASELINE) as f:
            for line in f:
                if line.startswith("# checks: "):
                    return line.split(":", 1)[1].strip()
    return None


def affected_sources(build, files, base):
    """The sources whose findings may differ from the baseline's; all when that cannot be told."""
    if baseline_checks() != checks_identity():
        return files, "the .clang-tidy files differ from the baseline's"
    changed = changed_since(base)
    dependencies = header_dependencies(build)
    if dependencies is None:
        return files, "no dependency records"
    chosen = [f for f in files if dependencies.get(f, {project_file(f)}) & changed]
    return chosen, f"{len(changed)} files changed since {base[:12]}"


def tidy_findings(build, jobs, files=None):
    clang_tidy = tool("clang-tidy")
    files = sources(build) if files is None else files
    # A header's finding comes once from every source that includes it: each place counts once.
    places = set()
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for found in pool.map(lambda source: tidy_one(clang_tidy, build, source), files):
            places.update(found)
    print(f"static-checks: clang-tidy looked at {len(files)} sources")
    return places


def key_of(place):
    return "\t".join(place[:3])


def read_baseline():
    counts = collections.Counter()
    if os.path.exists(TIDY_BASELINE):
        with open(TIDY_BASELINE) as f:
            for line in f:
                if line.strip() and not line.startswith("#"):
                    counts[line.rstrip("\n")] += 1
    return counts


def write_baseline(places):
    keys = sorted(key_of(p) for p in places)
    with open(TIDY_BASELINE, "w") as f:
        f.write("# clang-tidy findings the tree had when the checks began: file, check, message (tab-separated),\n"
                "# one line per finding. scripts/static-checks.py fails on any finding beyond these;\n"
                "# `scripts/static-checks.py record` writes this file again.\n"
                f"# checks: {checks_identity()}\n")
        for key in keys:
            f.write(key + "\n")
    print(f"static-checks: {len(keys)} clang-tidy findings recorded in {os.path.relpath(TIDY_BASELINE, ROOT)}")


def check_tidy(build, jobs, everything):
    files = sources(build)
    if not everything:
        files, why = affected_sources(build, files, format_base())
        print(f"static-checks: clang-tidy on the {len(files)} sources that may have new findings ({why})")
    places = tidy_findings(build, jobs, files)
    baseline = read_baseline()
    by_key = collections.defaultdict(list)
    for place in places:
        by_key[key_of(place)].append(place)
    new = 0
    report = []
    for key, found in sorted(by_key.items()):
        extra = len(found) - baseline.get(key, 0)
        if extra > 0:
            new += extra
            # Which of several equal findings is the new one, the key cannot say: all are shown.
            if extra < len(found):
                report.append(f"  {extra} more than the baseline's {baseline.get(key, 0)} of these:")
            for file, check, message, line in sorted(found, key=lambda p: p[3]):
                report.append(f"  {file}:{line}: {message} [{check}]")
    if everything:
        mended = sum(max(0, count - len(by_key.get(key, []))) for key, count in baseline.items())
        if mended:
            print(f"static-checks: {mended} findings of the baseline are gone; `record` shrinks it")
    if new:
        print(f"static-checks: clang-tidy: {new} new findings:")
        print("\n".join(report))
        return False
    print(f"static-checks: clang-tidy: no new findings ({sum(baseline.values())} in the baseline)")
    return True


def format_base():
    with open(FORMAT_BASE) as f:
        base = f.read().split()[0]
    if subprocess.run(["git", "-C", ROOT, "cat-file", "-e", base + "^{commit}"],
                      stderr=subprocess.DEVNULL).returncode != 0:
        sys.exit(f"static-checks: the format base {base} (.ci/format-base) is not in this clone's history; "
                 "a shallow clone needs it fetched")
    return base


def check_format():
    base = format_base()
    run = subprocess.run(["git", "-C", ROOT, "clang-format", "--binary", tool("clang-format"), "--diff",
                          "--extensions", "cpp,h", base, "--"] + list(SOURCE_DIRS),
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    diff = run.stdout
    if "\n@@" in "\n" + diff or diff.startswith("diff --git"):
        print(f"static-checks: clang-format: lines changed since {base[:12]} are not formatted "
              "(`git clang-format " + base[:12] + "` formats them):")
        print(diff)
        return False
    if run.returncode not in (0, 1):
        print(diff)
        sys.exit("static-checks: git clang-format failed")
    print(f"static-checks: clang-format: the lines changed since {base[:12]} are formatted")
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("action", nargs="?", choices=["check", "record"], default="check")
    parser.add_argument("--build", default=os.environ.get("KESTRAVO_BUILD_DIR", os.path.join(ROOT, "build")))
    parser.add_argument("--jobs", type=int, default=int(os.environ.get("KESTRAVO_JOBS", os.cpu_count() or 1)))
    parser.add_argument("--all", action="store_true", help="clang-tidy over every source, changed or not")
    args = parser.parse_args()
    build = os.path.realpath(args.build)
    if args.action == "record":
        write_baseline(tidy_findings(build, args.jobs))
        head = subprocess.run(["git", "-C", ROOT, "rev-parse", "HEAD"], stdout=subprocess.PIPE, text=True,
                              check=True).stdout.strip()
        with open(FORMAT_BASE, "w") as f:
            f.write(head + "\n")
        print(f"static-checks: format base is now {head[:12]}")
        return 0
    formatted = check_format()
    tidy = check_tidy(build, args.jobs, args.all)
    return 0 if formatted and tidy else 1


if __name__ == "__main__":
    sys.exit(main())
