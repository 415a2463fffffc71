#!/usr/bin/env python3
"""Holds the source folders to their layers.

A folder may include its own files and those of the folders in the rows above
it; folders in one row do not include each other. Each folder may use only the
Qt modules its row names. Tests, benchmarks and fuzz targets may include
anything. Prints every offending include and exits non-zero if there is one.

usage: check-layers.py SOURCE_DIR QT_INCLUDE_DIR
"""
import os
import re
import sys

# (folders, Qt modules they may include); order is the dependency order.
LAYERS = [
    (["protocol"], {"QtCore"}),
    (["store"], {"QtCore", "QtNetwork", "QtSql"}),
    (["channels"], {"QtCore", "QtNetwork", "QtSerialPort"}),
    (["history"], {"QtCore", "QtSql"}),
    (["widgets"], {"QtCore", "QtGui", "QtWidgets"}),
    (["pages"], {"QtCore", "QtGui", "QtWidgets"}),
    (["cli", "peers"], {"QtCore", "QtNetwork", "QtSerialPort", "QtSql"}),
    (["tools"], {"QtCore", "QtGui", "QtWidgets"}),
    (["mainwindow"], {"QtCore", "QtGui", "QtWidgets"}),
    (["fleet", "accounts", "routers", "historywin", "help"],
     {"QtCore", "QtGui", "QtWidgets", "QtSql", "QtDBus", "QtCharts", "QtWebEngineWidgets", "QtWebEngineCore"}),
    (["app"], None),
]
EXEMPT = {"tests", "bench", "fuzz"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def qt_modules(qt_include):
    """Maps a Qt class header (QWidget) to its module (QtWidgets)."""
    owner = {}
    for module in sorted(os.listdir(qt_include)):
        path = os.path.join(qt_include, module)
        if not module.startswith("Qt") or not os.path.isdir(path):
            continue
        for name in os.listdir(path):
            if name.startswith("Q") and "." not in name:
                owner.setdefault(name, module)
        owner.setdefault(module, module)
    return owner


def main():
    root, qt_include = sys.argv[1], sys.argv[2]
    rank, allowed = {}, {}
    for i, (folders, modules) in enumerate(LAYERS):
        for f in folders:
            rank[f] = i
            allowed[f] = modules
    owner = qt_modules(qt_include)
    faults = []
    for top in sorted(os.listdir(root)):
        # Source folders are the ones the build descends into; build trees
        # inside the source folder are not.
        if top in EXEMPT or top.startswith((".", "build")) or \
                not os.path.exists(os.path.join(root, top, "CMakeLists.txt")):
            continue
        for dirpath, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root)
                if top not in rank:
                    faults.append(f"{rel}: folder {top}/ has no row in the layer table")
                    break
                with open(path, encoding="utf-8", errors="replace") as src:
                    for lineno, line in enumerate(src, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        kind, inc = m.groups()
                        close = '"' if kind == '"' else ">"
                        where = f"{rel}:{lineno}: #include {kind}{inc}{close}"
                        if kind == '"':
                            target = inc.split("/")[0]
                            if "/" not in inc or not os.path.exists(os.path.join(root, inc)):
                                faults.append(f"{where}: name the file from the source root")
                            elif target in EXEMPT:
                                faults.append(f"{where}: production code includes test code")
                            elif target != top and (target not in rank or rank[target] >= rank[top]):
                                faults.append(f"{where}: {top}/ may not use {target}/")
                        else:
                            module = inc.split("/")[0] if "/" in inc else owner.get(inc)
                            if module and not module.startswith("Qt"):
                                continue
                            if module and allowed[top] is not None and module not in allowed[top]:
                                faults.append(f"{where}: {top}/ may not use {module}")
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
