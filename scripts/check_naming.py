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

Left alone, because their spelling is not ours to choose: overrides (a
member its class declares with "override" or "final", in the scanned files or
in the header beside a scanned source), Qt's event handlers and size hints
and the names range-for, swapping and hashing call (KNOWN_INTERFACE_NAMES),
Qt's own signal names in a signals section, main, operators, and constants
made with constructor arguments (kName(...)). Nothing inside function bodies
and initializers counts (locals, lambdas). --no-tests skips *_test.cpp and
*_test.h; --count prints only the number.
"""

import os
import re
import sys

SOURCE_SUFFIXES = ('.h', '.cpp')

# Names whose spelling a Qt or standard interface dictates even where a
# scanned file does not say "override": Qt's event handlers and size hints,
# QThread's run, the set interface of Qt's and the standard sets (mask, all,
# contains, isEmpty, include, exclude, set), the container and owner
# interface (size, clear, get), the allocator interface, and what range-for, swapping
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
run mask all fromMask contains isEmpty include exclude set
begin end cbegin cend rbegin rend empty swap qHash size clear get
allocate deallocate construct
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
        # A quote after a digit separates digits (1'000); otherwise a literal
        # begins, also after a prefix (u'x', u"x").
        if c == '"' or (c == "'" and not (i > 0 and text[i - 1].isdigit())):
            quote = c
            j = i + 1
            while j < n and text[j] != quote and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            out.append(quote + quote)
            i = j + 1 if j < n and text[j] == quote else j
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
        while re.search(r'<[^<>]*>', item):
            item = re.sub(r'<[^<>]*>', '', item)  # template arguments: std::function<bool(int)>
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


def parse_function(head):
    """(qualifier, name, is_override) of the function a declaration or
    definition head declares ("TFoo", "paint", False for "void
    TFoo::paint() const"), or None when the head declares something else."""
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
    if name == 'operator':  # the call operator, operator()(...)
        return None
    prefix = before[:m.start()].rstrip()
    qualifier = ''
    if prefix.endswith('::'):
        q = re.search(r'((?:[A-Za-z_]\w*(?:<[^<>]*>)?\s*::\s*)+)$', prefix)
        parts = [re.sub(r'<.*', '', part).strip() for part in q.group(1).split('::') if part.strip()]
        qualifier = parts[-1] if parts else ''
        prefix = prefix[:q.start()].rstrip()
    words = IDENT.findall(prefix)
    if not words or words[-1] in NOT_A_TYPE or 'operator' in words:
        return None
    # The parameters, and what follows them.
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
    is_override = re.search(r'\b(?:override|final)\b', head[j:]) is not None
    return qualifier, name, is_override


CLASS_NAME = re.compile(r'\b(?:class|struct|union)\s+(?:[A-Z_]+\s+)*([A-Za-z_]\w*)\s*(?:final\b)?\s*(?::|$)')


def scan(text):
    """The functions declared or defined at namespace or class scope in
    `text`: (line, class or qualifier, name, is_override, in_signals)."""
    code = strip_code(text)
    found = []
    stack = []  # per open brace: ('ns', ''), ('class', name) or ('body', '')
    in_signals = []  # per class scope: inside a signals section
    head_start = 0
    paren = 0
    for i, ch in enumerate(code):
        if ch == '(':
            paren += 1
        elif ch == ')':
            paren -= 1
        if ch not in '{;}' or paren != 0:
            continue
        outer = all(kind != 'body' for kind, _ in stack)
        head = code[head_start:i]
        if outer:
            head = skip_macros(head)
            # Access specifiers open a section; a signals section lasts until the next one.
            while True:
                m = ACCESS.match(head)
                if not m:
                    break
                if in_signals:
                    in_signals[-1] = bool(SIGNALS.search(m.group(0)))
                head = skip_macros(head[m.end():])
            if ch in '{;':
                parsed = parse_function(head)
                if parsed:
                    qualifier, name, is_override = parsed
                    owner = qualifier or next((n for kind, n in reversed(stack) if kind == 'class'), '')
                    m = re.search(r'\b' + re.escape(name) + r'\s*\(', code[head_start:i])
                    line = code.count('\n', 0, head_start + m.start() if m else i) + 1
                    found.append((line, owner, name, is_override, bool(in_signals and in_signals[-1]) and not qualifier))
        if ch == '{':
            flat = ' '.join(skip_template_prefix(head).split())
            if not outer:
                scope = ('body', '')
            elif re.match(r'^(?:inline\s+)?namespace\b', flat) or re.match(r'^extern\s+""', flat):
                scope = ('ns', '')
            elif re.search(r'\b(?:class|struct|union)\b', flat) and '(' not in flat and '=' not in flat:
                m = CLASS_NAME.search(flat)
                scope = ('class', m.group(1) if m else '')
            else:
                scope = ('body', '')
            stack.append(scope)
            if scope[0] == 'class':
                in_signals.append(False)
        elif ch == '}':
            if stack and stack.pop()[0] == 'class' and in_signals:
                in_signals.pop()
        head_start = i + 1
    return found


def source_files(paths):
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
    files = [f for f in source_files(args) if with_tests or not is_test(f)]
    scanned = {}
    for path in files:
        with open(path, encoding='utf-8', errors='replace') as f:
            scanned[path] = scan(f.read())
    # The overrides by class, from the scanned files and the header beside
    # each scanned source (where a class's own declaration says "override").
    overrides = set()
    headers = {os.path.splitext(p)[0] + '.h' for p in files if p.endswith('.cpp')}
    for path in sorted(headers - set(scanned)):
        if os.path.exists(path):
            with open(path, encoding='utf-8', errors='replace') as f:
                scanned_header = scan(f.read())
            overrides.update((owner, name) for _, owner, name, is_override, _ in scanned_header if is_override)
    for found in scanned.values():
        overrides.update((owner, name) for _, owner, name, is_override, _ in found if is_override)
    total = 0
    for path in files:
        for line, owner, name, is_override, in_signals in scanned[path]:
            if (not name[0].islower() or CONSTANT.match(name) or name in KNOWN_INTERFACE_NAMES or is_override
                    or (owner and (owner, name) in overrides) or (in_signals and name in QT_SIGNAL_NAMES)):
                continue
            total += 1
            if not only_count:
                print(f'{path}:{line}: {name}')
    if only_count:
        print(total)
    return 1 if total else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
