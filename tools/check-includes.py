#!/usr/bin/env python3
"""Fails on an include that crosses a layer, naming the file and line.

Usage: tools/check-includes.py [--root SOURCE_DIR] BUILD_DIR

The configure step writes BUILD_DIR/layers/<target>.layer for every layer (see cmake/Layers.cmake):
the files the target owns, which of its headers are private (a `detail/` folder's) and the include
folders its code sees. Every quoted include in engine/,
game/, app/, bench/ and tests/ must resolve, for each target owning the file, beside the file or in
one of those folders; headers are checked too, though they are compiled only where they are included.
A private header is included only by its layer's other files and its tests, never by a public header.
SDL, GL and X11 headers belong to the drivers alone (DRIVERS below).
"""

import os
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent  # or --root
CHECKED = ("engine", "game", "app", "bench", "tests")
CODE_SUFFIXES = {".cpp", ".h"}
# The drivers are the only layers that talk to the window system and the GPU; everything else runs
# headless. Each system library, the layers that may include it and where they live.
DRIVERS = (
    ("SDL", re.compile(r"SDL2?/|SDL[_.]"), {"engine_sdl"}, "engine/drivers/sdl"),
    ("GL", re.compile(r"GLES\d*/|GL/|EGL/|KHR/"), {"engine_gl"}, "engine/drivers/gl"),
    ("X11", re.compile(r"X11/"), {"engine_sdl", "engine_gl"}, "engine/drivers"),
)
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


class Layer:
    def __init__(self, name, files, private, sees):
        self.name = name
        self.files = files
        self.private = private
        self.sees = sees


def read_layers(build):
    layers = {}
    for path in sorted((build / "layers").glob("*.layer")):
        files, private, sees, section = set(), set(), [], None
        for line in path.read_text().splitlines():
            line = line.strip()
            if line in ("[files]", "[private]", "[sees]"):
                section = line
            elif line and section == "[files]":
                files.add(Path(os.path.realpath(line)))
            elif line and section == "[private]":
                private.add(Path(os.path.realpath(line)))
            elif line and section == "[sees]" and Path(line) not in sees:
                sees.append(Path(line))
        layers[path.stem] = Layer(path.stem, files, private, sees)
    return layers


def relative(path):
    try:
        return str(path.relative_to(ROOT))
    except ValueError:
        return str(path)


def main():
    global ROOT
    args = sys.argv[1:]
    if len(args) == 3 and args[0] == "--root":
        ROOT = Path(args[1]).resolve()
        args = args[2:]
    if len(args) != 1:
        print("usage: tools/check-includes.py [--root SOURCE_DIR] BUILD_DIR", file=sys.stderr)
        return 2
    build = Path(args[0]).resolve()
    trees = build / "layers"
    layers = read_layers(build)
    if not layers:
        print(f"check-includes: no layer descriptions in {relative(trees)}; configure the build first",
              file=sys.stderr)
        return 2

    owners = {}
    private_to = {}
    for layer in layers.values():
        for file in layer.files:
            owners.setdefault(file, []).append(layer.name)
        for file in layer.private:
            private_to[file] = layer.name

    def tree_layer(folder):
        return folder.name if folder.parent == trees and folder.name in layers else None

    def uses(layer):
        names = [tree_layer(folder) for folder in layer.sees]
        return sorted({name for name in names if name and name != layer.name}) or ["nothing else"]

    def provider(spelling):
        """The layers that expose `spelling`, or own it under that path from the top folder."""
        found = [name for name in layers if (trees / name / spelling).is_file()]
        if not found and (ROOT / spelling).is_file():
            found = owners.get(Path(os.path.realpath(ROOT / spelling)), ["no layer"])
        return found

    built_folders = {file.parent for file in owners}

    errors = []
    for layer in layers.values():
        for folder in layer.sees:
            if folder.is_relative_to(ROOT) and not folder.is_relative_to(build):
                errors.append(f"{layer.name}: includes from the source folder {relative(folder)}; a layer sees "
                              "others only through their include trees (cmake/Layers.cmake)")

    for top in CHECKED:
        for file in sorted((ROOT / top).rglob("*")):
            if file.suffix not in CODE_SUFFIXES or not file.is_file():
                continue
            real = Path(os.path.realpath(file))
            names = owners.get(real)
            if not names:
                # Folders a build leaves out (tests or benchmarks turned off) have no owned file at all.
                if real.parent in built_folders:
                    errors.append(f"{relative(file)}: belongs to no layer; add it to a target's folder")
                continue
            lines = file.read_text(errors="replace").splitlines()
            for number, text in enumerate(lines, 1):
                match = INCLUDE.match(text)
                if not match:
                    continue
                quote, spelling = match.groups()
                for name in names:
                    layer = layers[name]
                    where = f"{relative(file)}:{number}: #include {quote}{spelling}{'>' if quote == '<' else quote}"
                    if quote == "<":
                        for library, header, drivers, folder in DRIVERS:
                            if header.match(spelling) and name not in drivers:
                                errors.append(f"{where}: only {' and '.join(sorted(drivers))} ({folder}) may use "
                                              f"{library}, not {name}")
                        continue
                    beside = file.parent / spelling
                    named = beside if beside.is_file() else ROOT / spelling
                    owner = private_to.get(Path(os.path.realpath(named))) if named.is_file() else None
                    if owner and f"{owner}.private" not in {folder.name for folder in layer.sees}:
                        errors.append(f"{where}: a private header of {owner}; only its own files and its "
                                      "tests include it")
                        continue
                    if owner == name and file.suffix == ".h" and real not in layer.private:
                        errors.append(f"{where}: a public header includes a private one of {owner}, which its "
                                      "users cannot see; move the header into detail/ too")
                        continue
                    if beside.is_file():
                        target = owners.get(Path(os.path.realpath(beside)), ["no layer"])
                        seen = {name} | {tree_layer(folder) for folder in layer.sees}
                        if not seen.intersection(target):
                            errors.append(f"{where}: crosses a layer: the file belongs to {', '.join(target)}, "
                                          f"which {name} does not use (it uses {', '.join(uses(layer))})")
                        continue
                    if any((folder / spelling).is_file() for folder in layer.sees):
                        continue
                    found = provider(spelling)
                    if found:
                        errors.append(f"{where}: crosses a layer: it belongs to {', '.join(found)}, "
                                      f"which {name} does not use (it uses {', '.join(uses(layer))})")

    for error in errors:
        print(error, file=sys.stderr)
    if errors:
        print("check-includes: failed; the layers and what each may use are the CMake targets "
              "(CONTRIBUTING.md, Layers)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
