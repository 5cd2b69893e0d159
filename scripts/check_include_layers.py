#!/usr/bin/env python3
"""Fails when a source file includes a header from a higher layer.

Usage: check_include_layers.py [source root] | --self-test

Every quoted include of every source under the layered folders is resolved to the folder it
names and compared with the including file's folder. A folder may include its own headers
and those of any lower layer; the runtime and the lemmatiser are two separate stacks on
common/ and platform/ that never include each other. A folder missing from the table is an
error too, so that a new folder is given its place before it is used. docs/ARCHITECTURE.md
draws the same table.
"""

import os
import re
import sys

# (folder, rank, stack): a file may include a folder of lower rank, or its own folder. The
# stack keeps the two libraries apart: None reaches every stack.
LAYERS = [
    ("platform", 0, None),
    ("common", 1, None),
    ("runtime/core", 2, "runtime"),
    ("runtime/collections", 3, "runtime"),
    ("runtime/text", 4, "runtime"),
    ("runtime/dates", 5, "runtime"),
    ("runtime/definitions", 6, "runtime"),
    ("runtime/search", 7, "runtime"),
    ("runtime/stats", 7, "runtime"),
    ("runtime/files", 8, "runtime"),
    ("runtime/display", 8, "runtime"),
    ("lemmatiser", 2, "lemmatiser"),
    ("tools", 9, None),
    ("python", 9, None),
]

SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(path):
    """The table entry of the longest folder that holds `path` (relative, '/'-separated)."""
    best = None
    for entry in LAYERS:
        folder = entry[0]
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best[0]):
                best = entry
    return best


def may_include(source, target):
    if source is target:
        return True
    _, source_rank, source_stack = source
    _, target_rank, target_stack = target
    if target_stack is not None and source_stack is not None and target_stack != source_stack:
        return False
    return target_rank < source_rank


def resolve(root, including_dir, name):
    """The include as a path relative to root, or None when it names no file of the tree."""
    for base in (root, os.path.join(root, including_dir)):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(candidate):
            rel = os.path.relpath(candidate, root)
            if not rel.startswith(".."):
                return rel.replace(os.sep, "/")
    return None


def check(root):
    problems = []
    top_folders = sorted({entry[0].split("/")[0] for entry in LAYERS})
    for top in top_folders:
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for file_name in sorted(files):
                if not file_name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.relpath(os.path.join(dirpath, file_name), root).replace(os.sep, "/")
                source = layer_of(path)
                if source is None:
                    problems.append(f"{path}: its folder has no place in the layer table")
                    continue
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        name = match.group(1)
                        target_path = resolve(root, os.path.dirname(path), name)
                        if target_path is None:
                            continue  # a generated or system header
                        target = layer_of(target_path)
                        if target is None:
                            problems.append(f"{path}:{number}: includes {name}, "
                                            "which is outside every layer")
                        elif not may_include(source, target):
                            problems.append(f"{path}:{number}: {source[0]} includes {name} "
                                            f"from {target[0]}, which is not below it")
    return problems


def self_test():
    """The checker on a small tree: every kind of fault is caught, legal includes pass."""
    import tempfile
    files = {
        "platform/types.h": "",
        "runtime/core/words.h": '#include "platform/types.h"\n',
        "runtime/search/engine.h": '#include "runtime/core/words.h"\n#include "syntax.h"\n',
        "runtime/search/syntax.h": "",
        "runtime/text/upward.cpp": '#include "runtime/search/engine.h"\n',
        "runtime/core/relative.cpp": '#include "../search/syntax.h"\n',
        "lemmatiser/tree.cpp": '#include "runtime/core/words.h"\n#include "platform/types.h"\n',
        "runtime/newfolder/x.h": "",
        "tools/zv/main.cpp": '#include "runtime/search/engine.h"\n#include "lemmatiser/tree.cpp"\n',
    }
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(name)), exist_ok=True)
            with open(os.path.join(root, name), "w", encoding="utf-8") as f:
                f.write(text)
        found = sorted(p.split(":")[0] for p in check(root))
    expected = ["lemmatiser/tree.cpp", "runtime/core/relative.cpp",
                "runtime/newfolder/x.h", "runtime/text/upward.cpp"]
    if found != expected:
        print(f"self-test: expected problems in {expected}, found {found}")
        return 1
    return 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) run against the layer order "
              "(see docs/ARCHITECTURE.md)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
