#!/usr/bin/env bash
# The application's targets as CMake sees them (cmake --graphviz of the build folder), checked for
# circles: between targets, between the feature folders of app/, and between app/core, app/panels,
# app/ui, app/export and app/planning (a target's qt/ part counts as its folder). Prints what each
# named target links (default: the keyboard's); exits 1 on a circle.
# Usage: scripts/target_circles.sh [build folder] [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
[ $# -gt 0 ] || set -- kestravo_keyboard kestravo_keyboard_qt
mkdir -p "$build/graph"
cmake --graphviz="$build/graph/targets.dot" "$build" >/dev/null
python3 - "$build/graph/targets.dot" . "$@" <<'PY'
import collections, glob, os, re, sys
dot, src, shown = sys.argv[1], sys.argv[2], sys.argv[3:]
edges = collections.defaultdict(set)
for a, b in re.findall(r'// (\S+) -> (\S+)', open(dot).read()):
    edges[a].add(b)
folder = {}
for cm in glob.glob(os.path.join(src, 'app', '**', 'CMakeLists.txt'), recursive=True):
    for name, path in re.findall(r'kestravo_feature\((\w+) \$\{CMAKE_CURRENT_SOURCE_DIR\}/(\S+)', open(cm).read()):
        folder[name] = os.path.relpath(os.path.join(os.path.dirname(cm), path.removesuffix('/qt')), src)

def circles(graph, nodes):
    index, low, stack, on, found, counter = {}, {}, [], set(), [], [0]
    def visit(v):
        index[v] = low[v] = counter[0]; counter[0] += 1; stack.append(v); on.add(v)
        for w in graph.get(v, ()):
            if w not in nodes: continue
            if w not in index: visit(w); low[v] = min(low[v], low[w])
            elif w in on: low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            part = []
            while True:
                w = stack.pop(); on.discard(w); part.append(w)
                if w == v: break
            if len(part) > 1: found.append(sorted(part))
    for v in sorted(nodes):
        if v not in index: visit(v)
    return found

def grouped(key):
    graph = collections.defaultdict(set)
    for a in folder:
        for b in edges.get(a, ()):
            if b in folder and key(a) != key(b): graph[key(a)].add(key(b))
    return graph, {key(t) for t in folder}

failed = False
for title, (graph, nodes) in [('targets', (edges, set(folder))),
                              ('feature folders', grouped(lambda t: folder[t])),
                              ('app/ parts', grouped(lambda t: '/'.join(folder[t].split('/')[:2])))]:
    found = circles(graph, nodes)
    failed |= bool(found)
    print(f'circles between {title}:', found or 'none')
for t in shown:
    print(t, '->', ' '.join(sorted(b for b in edges.get(t, ()) if not b.startswith('Qt6::'))))
sys.exit(1 if failed else 0)
PY
