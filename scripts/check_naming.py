#!/usr/bin/env python3
"""Lists functions whose name begins with a lower-case letter, against the
naming rule of docs/ARCHITECTURE.md ("every function is named like a public
one, in UpperCamelCase with a verb", private members and file-local helpers
too).

    scripts/check_naming.py [--no-tests] [--count] PATH...

PATH is a C++ file or a folder (its *.h and *.cpp, at any depth). Prints one
line "file:line: name" per function declared or defined at namespace or class
scope whose name starts lower-case, and exits 1 when there is one, 0 when
there is none.

Left alone, because their spelling is not ours to choose: overrides (a name
declared with "override" or "final" in the scanned files or in the header
beside a scanned source), the virtual functions and signals of Qt and the
names standard and Qt interfaces call (KNOWN_INTERFACE_NAMES), main, operators,
and everything inside function bodies and initializers (locals, lambdas).
--no-tests skips *_test.cpp and *_test.h; --count prints only the number.
"""

import os
import re
import sys

SOURCE_SUFFIXES = ('.h', '.cpp')

# Names whose spelling a Qt or standard interface dictates even where a
# scanned file does not say "override": Qt's event handlers and size hints,
# QThread's run, the set interface (mask, all), and what range-for, swapping
# and hashing call. Every other override is known by its "override".
KNOWN_INTERFACE_NAMES = set('''
main
event eventFilter timerEvent childEvent customEvent connectNotify disconnectNotify
paintEvent resizeEvent moveEvent showEvent hideEvent closeEvent changeEvent
mousePressEvent mouseReleaseEvent mouseDoubleClickEvent mouseMoveEvent wheelEvent
keyPressEvent keyReleaseEvent focusInEvent focusOutEvent focusNextPrevChild
enterEvent leaveEvent contextMenuEvent dragEnterEvent dragMoveEvent dragLeaveEvent
dropEvent actionEvent tabletEvent inputMethodEvent inputMethodQuery nativeEvent
sizeHint minimumSizeHint heightForWidth hasHeightForWidth
run mask all
begin end cbegin cend rbegin rend empty swap qHash
'''.split())

# The signals of Qt classes; a control may declare one again in its signals
# section, with Qt's meaning and spelling.
QT_SIGNAL_NAMES = set('''
clicked pressed released toggled triggered hovered activated changed
textChanged textEdited editingFinished returnPressed valueChanged
currentIndexChanged currentTextChanged stateChanged finished destroyed
'''.split())

# A constant made with constructor arguments ("kRegistration(...)").
CONSTANT = re.compile(r'^k[A-Z]')
IDENT = re.compile(r'[A-Za-z_]\w*')
ACCESS = re.compile(r'^\s*(?:public|protected|private|signals|Q_SIGNALS|slots|Q_SLOTS)'
                    r'(?:\s+(?:slots|Q_SLOTS))?\s*:(?!:)')
SIGNALS = re.compile(r'\b(?:signals|Q_SIGNALS)\s*:(?!:)')
OVERRIDE_DECL = re.compile(r'\b([A-Za-z_]\w*)\s*\([^;{}]*\)[^;{}()]*\b(?:override|final)\b')
BUILTIN_TYPES = {
    'void', 'bool', 'char', 'short', 'int', 'long', 'float', 'double', 'unsigned', 'signed',
    'auto', 'size_t', 'qint8', 'qint16', 'qint32', 'qint64', 'quint8', 'quint16', 'quint32',
    'quint64', 'qsizetype', 'qreal', 'uint', 'ushort', 'uchar', 'ulong', 'char16_t', 'char32_t',
    'wchar_t', 'const', 'volatile', 'std', 'int64_t', 'uint64_t', 'int32_t', 'uint32_t',
}
NOT_A_TYPE = {'return', 'new', 'delete', 'throw', 'case', 'goto', 'else', 'do', 'typedef',
              'using', 'co_return', 'co_await', 'sizeof', 'decltype', 'static_assert',
              'operator', 'emit', 'Q_EMIT', 'namespace'}


def strip_code(text):
    """The text with comments, string and character literals and preprocessor
    lines blanked out (line breaks kept, so line numbers stay)."""
    out = []
    i, n = 0, len(text)
    at_line_start = True
    while i < n:
        c = text[i]
        if at_line_start and c == '#':
            # A preprocessor line, with its continuations.
            while i < n and text[i] != '\n':
                if text[i] == '\\' and i + 1 < n and text[i + 1] == '\n':
                    out.append('\n')
                    i += 2
                    continue
                i += 1
            continue
        if c == '\n':
            at_line_start = True
            out.append(c)
            i += 1
            continue
        if not c.isspace():
            at_line_start = False
        if text.startswith('//', i):
            while i < n and text[i] != '\n':
                i += 1
            continue
        if text.startswith('/*', i):
            end = text.find('*/', i + 2)
            end = n if end < 0 else end + 2
            out.append(''.join('\n' if ch == '\n' else ' ' for ch in text[i:end]))
            i = end
            continue
        raw = re.match(r'(?:u8|u|U|L)?R"([^(\s]*)\(', text[i:i + 40])
        if raw and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == '_')):
            close = ')' + raw.group(1) + '"'
            end = text.find(close, i + raw.end())
            end = n if end < 0 else end + len(close)
            out.append('""' + ''.join('\n' for ch in text[i:end] if ch == '\n'))
            i = end
            continue
        if c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            quote = c
            j = i + 1
            while j < n and text[j] != quote and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            out.append(quote + quote)
            i = j + 1
            continue
        out.append(c)
        i += 1
    return ''.join(out)


MACRO = re.compile(r'\s*[A-Z][A-Z0-9]*_[A-Z0-9_]*\b\s*')


def skip_macros(head):
    """The head without leading macro uses (Q_OBJECT, PYRAX_ENUM(...)),
    which stand without a semicolon."""
    while True:
        m = MACRO.match(head)
        if not m:
            return head
        i = m.end()
        if i < len(head) and head[i] == '(':
            depth = 0
            while i < len(head):
                depth += {'(': 1, ')': -1}.get(head[i], 0)
                i += 1
                if depth == 0:
                    break
        head = head[i:]


def skip_template_prefix(head):
    """The head without leading "template <...>" clauses."""
    while True:
        m = re.match(r'\s*template\s*<', head)
        if not m:
            return head
        depth, i = 1, m.end()
        while i < len(head) and depth:
            depth += {'<': 1, '>': -1}.get(head[i], 0)
            i += 1
        head = head[i:]


def looks_like_arguments(inside):
    """True when the text between the parentheses reads as call arguments
    (a variable made with constructor arguments) rather than parameters."""
    items, depth, current = [], 0, ''
    for ch in inside:
        if ch in '(<[{':
            depth += 1
        elif ch in ')>]}':
            depth -= 1
        if ch == ',' and depth == 0:
            items.append(current)
            current = ''
        else:
            current += ch
    items.append(current)
    for item in items:
        item = item.split('=', 1)[0].strip()  # a default argument is no call
        if not item or item in ('void', '...'):
            continue
        if re.match(r'^[\d"\'\-+!~]', item) or item in ('this', 'nullptr', 'true', 'false'):
            return True
        words = IDENT.findall(item)
        if '(' in item and not re.search(r'\(\s*(?:\w+\s*::\s*)*\*', item):
            return True  # a call; a pointer to a function or member has "(*" or "(T::*"
        if len(words) == 1 and not re.search(r'[*&]', item):
            word = words[0]
            if word not in BUILTIN_TYPES and word[0].islower():
                return True  # a lone variable
        if re.search(r'[.]|->', item):
            return True
    return False


def function_name(head):
    """The name of the function a declaration or definition head declares,
    or None when the head declares something else."""
    head = skip_template_prefix(head)
    if re.search(r'\b(?:typedef|using|friend\s+class|class|struct|union|enum|namespace)\b', head.split('(')[0]):
        return None
    # The first "(" outside angle brackets.
    depth = 0
    for i, ch in enumerate(head):
        if ch == '<':
            depth += 1
        elif ch == '>':
            depth = max(0, depth - 1)
        elif ch == '=' and depth == 0:
            return None  # a variable with an initializer, an alias
        elif ch == '(' and depth == 0:
            break
    else:
        return None
    before = head[:i].rstrip()
    m = re.search(r'(~?[A-Za-z_]\w*)\s*$', before)
    if not m:
        return None
    name = m.group(1)
    prefix = before[:m.start()].rstrip()
    if prefix.endswith('::'):
        prefix = re.sub(r'(?:[A-Za-z_]\w*(?:<[^<>]*>)?\s*::\s*)+$', '', prefix).rstrip()
    words = IDENT.findall(prefix)
    if not words or words[-1] in NOT_A_TYPE or 'operator' in words:
        return None
    # The parameters.
    depth, j = 0, i
    while j < len(head):
        if head[j] == '(':
            depth += 1
        elif head[j] == ')':
            depth -= 1
            if depth == 0:
                break
        j += 1
    if looks_like_arguments(head[i + 1:j]):
        return None
    return name


def scan(path, text, override_names):
    """(line, name) of every function at namespace or class scope in `text`
    whose name starts lower-case and is not an interface's."""
    code = strip_code(text)
    found = []
    stack = []  # 'ns', 'class' or 'body' per open brace
    in_signals = []  # per class scope: inside a signals section
    head_start = 0
    paren = 0
    i = 0
    while i < len(code):
        ch = code[i]
        if ch == '(':
            paren += 1
        elif ch == ')':
            paren -= 1
        outer = all(kind != 'body' for kind in stack)
        if ch in '{;}' and paren == 0:
            head = code[head_start:i]
            if outer:
                head = skip_macros(head)
                # Access specifiers open a section; a signals section lasts until the next one.
                while True:
                    m = ACCESS.match(head)
                    if not m:
                        break
                    if in_signals:
                        in_signals[-1] = bool(SIGNALS.match(head))
                    head = skip_macros(head[m.end():])
                if ch in '{;':
                    name = function_name(head)
                    if (name and name[0].islower() and not CONSTANT.match(name)
                            and name not in KNOWN_INTERFACE_NAMES
                            and name not in override_names
                            and not (in_signals and in_signals[-1] and name in QT_SIGNAL_NAMES)):
                        m = re.search(r'\b' + re.escape(name) + r'\s*\(', code[head_start:i])
                        at = head_start + m.start() if m else i
                        line = code.count('\n', 0, at) + 1
                        found.append((line, name))
            if ch == '{':
                flat = ' '.join(skip_template_prefix(head).split())
                if not outer:
                    kind = 'body'
                elif re.match(r'^(?:inline\s+)?namespace\b', flat) or re.match(r'^extern\s+""', flat):
                    kind = 'ns'
                elif re.search(r'\b(?:class|struct|union)\b', flat) and '(' not in flat and '=' not in flat:
                    kind = 'class'
                else:
                    kind = 'body'
                stack.append(kind)
                if kind == 'class':
                    in_signals.append(False)
            elif ch == '}':
                if stack:
                    if stack.pop() == 'class' and in_signals:
                        in_signals.pop()
            head_start = i + 1
        i += 1
    return found


def source_files(paths, with_tests):
    for path in paths:
        if os.path.isdir(path):
            for folder, dirs, files in os.walk(path):
                dirs.sort()
                for name in sorted(files):
                    if name.endswith(SOURCE_SUFFIXES):
                        yield os.path.join(folder, name)
        else:
            yield path


def is_test(path):
    return re.search(r'_test\.(?:h|cpp)$', path) is not None


def main(argv):
    args = [a for a in argv if not a.startswith('--')]
    with_tests = '--no-tests' not in argv
    only_count = '--count' in argv
    if not args:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    files = [f for f in source_files(args, with_tests) if with_tests or not is_test(f)]
    texts = {}
    for path in files:
        with open(path, encoding='utf-8', errors='replace') as f:
            texts[path] = f.read()
    # Overrides named in the scanned files, and in the header beside each source.
    override_names = set()
    for path in list(texts):
        sources = [texts[path]]
        header = os.path.splitext(path)[0] + '.h'
        if path.endswith('.cpp') and header not in texts and os.path.exists(header):
            with open(header, encoding='utf-8', errors='replace') as f:
                sources.append(f.read())
        for text in sources:
            override_names.update(OVERRIDE_DECL.findall(strip_code(text)))
    total = 0
    for path in files:
        for line, name in scan(path, texts[path], override_names):
            total += 1
            if not only_count:
                print(f'{path}:{line}: {name}')
    if only_count:
        print(total)
    return 1 if total else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
