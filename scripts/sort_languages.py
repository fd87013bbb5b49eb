#!/usr/bin/env python3
"""Sorts the items of the translation file (examples/languages.xml).

Order: by the German text (<lngDe>, entities decoded), compared UTF-16 code
unit by code unit as QString::compare does; an item with a <Context> right
after the plain item of the same German text, contexts in the same order.
Each item is moved as its bytes stand, so the file keeps its header,
indentation, line ends and escaping; only the order of the items changes.

    scripts/sort_languages.py [--check] [FILE]

Without FILE: examples/languages.xml beside this script's folder. --check
writes nothing and exits 1 when the file is not sorted, naming the first
item out of order. Running it again on a sorted file changes nothing. A file
it cannot take apart item by item (text between items, an item without
German text), or one that holds the same German text twice in one context,
is left untouched and exits 2 with the reason.
"""

import os
import re
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

ITEM = re.compile(rb"[ \t]*<Item>.*?</Item>[ \t]*\r?\n", re.S)


class FileError(Exception):
    pass


def line_of(data, offset):
    return data.count(b"\n", 0, offset) + 1


def split_items(data):
    """Answers (head, [(line, bytes)], tail): the items must follow each other
    with nothing between them."""
    first = ITEM.search(data)
    if first is None:
        raise FileError("no <Item> found")
    head_end = first.start()
    items = []
    offset = head_end
    while True:
        match = ITEM.match(data, offset)
        if match is None:
            break
        items.append((line_of(data, match.start()), match.group(0)))
        offset = match.end()
    tail = data[offset:]
    if ITEM.search(tail) is not None or b"<Item>" in tail:
        raise FileError(f"line {line_of(data, offset)}: text between items; sort it by hand")
    if not data[:head_end].rstrip().endswith(b"<Translation>"):
        raise FileError("the items do not follow <Translation> directly")
    if tail.strip() != b"</Translation>":
        raise FileError(f"line {line_of(data, offset)}: only </Translation> may follow the last item")
    return data[:head_end], items, tail


def key_of(line, item):
    """The item's sort key: its German text, then its context ('' first)."""
    try:
        element = ElementTree.fromstring(item)
    except ElementTree.ParseError as error:
        raise FileError(f"line {line}: {error}") from None
    german = element.findall("lngDe")
    contexts = element.findall("Context")
    if len(german) != 1 or not german[0].text:
        raise FileError(f"line {line}: an item needs one German text")
    if len(contexts) > 1:
        raise FileError(f"line {line}: an item has at most one <Context>")
    context = (contexts[0].text or "").strip() if contexts else ""
    return german[0].text, context


def code_units(text):
    # Big-endian UTF-16 bytes compare as QString compares its code units.
    return text.encode("utf-16-be")


def shown(key):
    german, context = key
    german = german if len(german) <= 60 else german[:57] + "..."
    return f'"{german}"' + (f' (Context "{context}")' if context else "")


def main(argv):
    check = "--check" in argv[1:]
    paths = [arg for arg in argv[1:] if arg != "--check"]
    if len(paths) > 1 or any(path.startswith("-") for path in paths):
        print(__doc__, file=sys.stderr)
        return 2
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = paths[0] if paths else os.path.join(root, "examples", "languages.xml")
    with open(path, "rb") as stream:
        data = stream.read()
    try:
        head, items, tail = split_items(data)
        keyed = [(key_of(line, item), line, item) for line, item in items]
    except FileError as error:
        print(f"{path}: {error}", file=sys.stderr)
        return 2

    seen = {}
    duplicates = []
    for key, line, _ in keyed:
        if key in seen:
            duplicates.append(f"{path}:{line}: {shown(key)} again (first at line {seen[key]})")
        seen.setdefault(key, line)
    if duplicates:
        print("\n".join(duplicates), file=sys.stderr)
        print(f"{path}: the same German text twice; keep one item each, then sort", file=sys.stderr)
        return 2

    ordered = sorted(keyed, key=lambda entry: (code_units(entry[0][0]), code_units(entry[0][1])))
    result = head + b"".join(item for _, _, item in ordered) + tail
    if result == data:
        return 0
    if check:
        for previous, current in zip(keyed, keyed[1:]):
            if (code_units(current[0][0]), code_units(current[0][1])) < (
                code_units(previous[0][0]),
                code_units(previous[0][1]),
            ):
                print(
                    f"{path}:{current[1]}: {shown(current[0])} belongs before {shown(previous[0])}",
                    file=sys.stderr,
                )
                break
        return 1
    # Replaced in one step, with the file's mode: an interrupted run leaves
    # the old file whole.
    folder = os.path.dirname(os.path.abspath(path))
    descriptor, staged = tempfile.mkstemp(prefix=".languages.", suffix=".tmp", dir=folder)
    try:
        with os.fdopen(descriptor, "wb") as stream:
            stream.write(result)
            stream.flush()
            os.fsync(stream.fileno())
        os.chmod(staged, os.stat(path).st_mode & 0o7777)
        os.replace(staged, path)
    except BaseException:
        os.unlink(staged)
        raise
    print(f"{path}: {len(items)} items sorted")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
