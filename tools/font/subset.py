#!/usr/bin/python3
"""Cuts the game's font down to the characters its texts use.

Usage: subset.py FONT FACE OUTPUT TEXT...

Every character of every TEXT file, and of every text file under a TEXT folder (tables, scenes,
templates, and the code's caption table), is kept, with printable ASCII for numbers and names typed
in. Writes OUTPUT only when its content changes, so a build with no new character relinks nothing.
"""
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

TEXT_SUFFIXES = {".json", ".cpp", ".h", ".txt", ".script"}


def text_files(paths):
    for path in map(pathlib.Path, paths):
        if path.is_file():
            yield path
        else:
            yield from (p for p in sorted(path.rglob("*")) if p.suffix in TEXT_SUFFIXES and p.is_file())


def characters(paths):
    found = {chr(c) for c in range(0x20, 0x7F)}
    for path in text_files(paths):
        found.update(c for c in path.read_text(encoding="utf-8") if c >= " ")
    return found


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__.strip().splitlines()[2])
    font_file, face, output = sys.argv[1], int(sys.argv[2]), pathlib.Path(sys.argv[3])
    options = subset.Options()
    options.layout_features = ["*"]  # vertical forms and punctuation widths stay as designed
    options.name_IDs = ["*"]  # the names carry the licence notice
    options.notdef_outline = True
    font = TTFont(font_file, fontNumber=face, lazy=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(sorted(characters(sys.argv[4:]))))
    subsetter.subset(font)
    scratch = output.with_name(output.name + ".new")
    output.parent.mkdir(parents=True, exist_ok=True)
    font.save(scratch)
    if output.exists() and output.read_bytes() == scratch.read_bytes():
        scratch.unlink()
    else:
        scratch.replace(output)


if __name__ == "__main__":
    main()
