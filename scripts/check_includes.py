#!/usr/bin/env python3
"""Fails when an #include goes against the layers and floors of
scripts/include_floors.txt.

    scripts/check_includes.py [repository root]

Reads every *.h and *.cpp of the declared layers (tests too) and prints one
line per include that goes upward, naming the file, the line and the include.
Exits 0 when there is none, 1 when there is one, 2 when the table is broken.
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
SOURCE_SUFFIXES = ('.h', '.cpp')


class Table:
    def __init__(self):
        self.allowed = {}      # layer -> set of layers it may include (itself too)
        self.floors = {}       # layer -> {folder: floor number}
        self.test_support = set()


def read_table(path):
    table = Table()
    with open(path, encoding='utf-8') as f:
        for number, raw in enumerate(f, 1):
            words = raw.split('#', 1)[0].split()
            if not words:
                continue
            kind, args = words[0], words[1:]
            where = f'{path}:{number}'
            if kind == 'layer' and args:
                table.allowed[args[0]] = {args[0], *args[1:]}
            elif kind == 'floor' and len(args) >= 2:
                if args[0] not in table.allowed:
                    raise ValueError(f'{where}: floor of an undeclared layer "{args[0]}"')
                floors = table.floors.setdefault(args[0], {})
                level = len(set(floors.values())) + 1
                for folder in args[1:]:
                    floors[folder] = level
            elif kind == 'tests' and len(args) == 1:
                table.test_support.add(args[0])
            else:
                raise ValueError(f'{where}: cannot read "{raw.strip()}"')
    for layer, allowed in table.allowed.items():
        for other in allowed:
            if other not in table.allowed:
                raise ValueError(f'{path}: layer "{layer}" names an undeclared layer "{other}"')
    return table


def layer_of(table, path):
    """The longest declared layer that `path` ("a/b/c.h") lies in, or None."""
    best = None
    for layer in table.allowed:
        if path.startswith(layer + '/') and (best is None or len(layer) > len(best)):
            best = layer
    return best


def folder_of(layer, path):
    """The sub-folder of `layer` that holds `path`; "" for the layer's own root."""
    rest = path[len(layer) + 1:].split('/')
    return rest[0] if len(rest) > 1 else ''


def is_test(path):
    name = os.path.basename(path)
    return name.endswith('_test.cpp') or name.endswith('_test.h')


def floor_text(layer, folder, level):
    return f'{layer}/{folder}/ (floor {level})' if folder else f'{layer}/'


def check_include(table, path, target):
    """The reason why `path` must not include `target`; None when it may."""
    source_layer = layer_of(table, path)
    target_layer = layer_of(table, target)
    if target_layer is None:
        return None  # a header outside the project
    if target_layer in table.test_support and target_layer != source_layer:
        if is_test(path):
            return None
        return f'only tests include {target_layer}/'
    if target_layer not in table.allowed[source_layer]:
        return (f'layer {source_layer}/ does not include {target_layer}/ '
                f'(it includes {", ".join(sorted(x + "/" for x in table.allowed[source_layer]))})')
    if source_layer != target_layer or source_layer not in table.floors:
        return None
    floors = table.floors[source_layer]
    source_folder = folder_of(source_layer, path)
    target_folder = folder_of(source_layer, target)
    if source_folder == target_folder:
        return None
    if source_folder not in floors or target_folder not in floors:
        return None  # reported once per folder
    source_level, target_level = floors[source_folder], floors[target_folder]
    if target_level < source_level:
        return None
    where = 'on the same floor as' if target_level == source_level else 'above'
    return (f'{floor_text(source_layer, target_folder, target_level)} is {where} '
            f'{floor_text(source_layer, source_folder, source_level)}; a folder includes only lower floors')


def source_files(root, table):
    for layer in sorted(table.allowed):
        top = os.path.join(root, layer)
        for folder, dirs, files in os.walk(top):
            dirs.sort()
            rel_folder = os.path.relpath(folder, root).replace(os.sep, '/')
            # A nested layer is walked as itself.
            dirs[:] = [d for d in dirs if f'{rel_folder}/{d}' not in table.allowed]
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield f'{rel_folder}/{name}'


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
    table_path = os.path.join(root, 'scripts', 'include_floors.txt')
    try:
        table = read_table(table_path)
    except (OSError, ValueError) as error:
        print(f'include check: {error}', file=sys.stderr)
        return 2

    problems = []
    checked = 0
    for path in source_files(root, table):
        checked += 1
        with open(os.path.join(root, path), encoding='utf-8', errors='replace') as f:
            for number, line in enumerate(f, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = match.group(2)
                if match.group(1) == '"' and '..' in target.split('/'):
                    problems.append(f'{path}:{number}: #include "{target}": '
                                    'write includes from the repository root, without ".."')
                    continue
                reason = check_include(table, path, target)
                if reason:
                    problems.append(f'{path}:{number}: #include "{target}": {reason}')
    unplaced = set()
    for path in source_files(root, table):
        layer = layer_of(table, path)
        folder = folder_of(layer, path)
        if layer in table.floors and folder not in table.floors[layer] and (layer, folder) not in unplaced:
            unplaced.add((layer, folder))
            where = f'{layer}/{folder}/' if folder else f'the root of {layer}/'
            problems.append(f'{path}: {where} is on no floor of {layer}/; add it to scripts/include_floors.txt')

    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f'include check: {len(problems)} include(s) against scripts/include_floors.txt '
              '(see "Layers and floors" in docs/ARCHITECTURE.md)', file=sys.stderr)
        return 1
    print(f'include check: {checked} files follow scripts/include_floors.txt')
    return 0


if __name__ == '__main__':
    sys.exit(main())
