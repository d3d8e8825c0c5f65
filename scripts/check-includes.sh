#!/usr/bin/env bash
# Every `#include "folder/file"` of the project must name a header of the including target
# itself or of a target it links, directly or through the libraries it links: an include
# that builds only because every target sees the project root is a dependency nobody
# declared. CMake tells which target each file belongs to (its file API) and which target
# links which (its link graph, `--graphviz`); the sources are searched for the includes.
# Headers that belong to no target (test fixtures) count as part of each target that
# includes them.
# Usage: scripts/check-includes.sh [source folder, else this project [build folder, else a fresh one]]
set -euo pipefail
source=$(realpath "${1:-$(dirname "$0")/..}")
build=${2:-}
if [ -z "$build" ]; then
  build=$(mktemp -d)
  trap 'rm -rf "$build"' EXIT
fi
mkdir -p "$build/.cmake/api/v1/query/client-check-includes" "$build/graph"
touch "$build/.cmake/api/v1/query/client-check-includes/codemodel-v2"
cmake -S "$source" -B "$build" -G Ninja --graphviz="$build/graph/links.dot" >/dev/null

python3 - "$source" "$build" <<'EOF'
import glob, json, os, re, sys

source_dir, build_dir = sys.argv[1], sys.argv[2]

# Which project files each target holds.
reply = os.path.join(build_dir, ".cmake/api/v1/reply")
index = json.load(open(max(glob.glob(os.path.join(reply, "index-*.json")))))
codemodel = json.load(open(os.path.join(reply, index["reply"]["client-check-includes"]["codemodel-v2"]["jsonFile"])))
sources = {}
owners = {}
for configuration in codemodel["configurations"][:1]:
    for entry in configuration["targets"]:
        target = json.load(open(os.path.join(reply, entry["jsonFile"])))
        files = set()
        for source in target.get("sources", []):
            path = os.path.normpath(os.path.join(source_dir, source["path"]))
            if path.startswith(source_dir + os.sep) and not source.get("isGenerated"):
                files.add(path)
        sources[target["name"]] = files
        for path in files:
            owners.setdefault(path, set()).add(target["name"])

# Which target links which: the link graph's edges, followed to the end.
names = {}
edges = {}
with open(os.path.join(build_dir, "graph/links.dot")) as dot:
    for line in dot:
        node = re.match(r'\s*"(\w+)" \[ label = "([^"]+)"', line)
        if node:
            names[node.group(1)] = node.group(2)
        edge = re.match(r'\s*"(\w+)" -> "(\w+)"', line)
        if edge:
            edges.setdefault(edge.group(1), set()).add(edge.group(2))
links = {}
for node, name in names.items():
    seen, todo = set(), [node]
    while todo:
        for linked in edges.get(todo.pop(), ()):
            if linked not in seen:
                seen.add(linked)
                todo.append(linked)
    links[name] = {names[linked] for linked in seen}

include = re.compile(r'^\s*#\s*include\s+"([^"/]+/[^"]+)"', re.MULTILINE)

def includes(path):
    with open(path, encoding="utf-8", errors="replace") as text:
        for match in include.finditer(text.read()):
            found = os.path.normpath(os.path.join(source_dir, match.group(1)))
            if os.path.isfile(found):
                yield match.group(1), found

faults = []
for target, files in sorted(sources.items()):
    allowed = {target} | links.get(target, set())
    todo, seen = sorted(files), set(files)
    while todo:
        path = todo.pop()
        for written, found in includes(path):
            if found not in owners:
                # A header of no target is compiled as part of this one.
                if found not in seen:
                    seen.add(found)
                    todo.append(found)
            elif not owners[found] & allowed:
                faults.append("%s (%s) includes \"%s\" of %s, which it does not link"
                              % (os.path.relpath(path, source_dir), target, written,
                                 " or ".join(sorted(owners[found]))))

if not sources:
    print("check-includes: CMake reported no targets")
    sys.exit(1)
for fault in sorted(set(faults)):
    print(fault)
if faults:
    print("check-includes: %d include(s) of libraries not linked" % len(set(faults)))
    sys.exit(1)
print("check-includes: the includes of %d targets match their links" % len(sources))
EOF
