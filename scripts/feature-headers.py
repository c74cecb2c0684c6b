#!/usr/bin/env python3
"""Writes a feature's handler or sender base header from the file that defines its members.

    feature-headers.py --kind responses|requests SOURCE.cpp HEADER.h

Every definition that starts a line, `R XResponses::name(params) {` (or `XRequests::` for senders; the
parameters may wrap over lines), becomes `virtual R name(params);` of the class XResponses, in the
order of the source. The header forward-declares the Packet classes and the engine nodes the
parameters name and includes what the standard types need; a sender base also gets its accessor
`static XRequests* get();` (defined with the sending side). Anything the script cannot read or
declare stops it with the file and line, so that no definition goes missing from the header
unnoticed. The header is written only when its text changes: an edit inside a body leaves it, and
what includes it, as it was.
"""
import argparse
import os
import re
import sys
import tempfile

SUFFIX = {"responses": "Responses", "requests": "Requests"}

# Types a declaration names without anything declared for it.
BUILTIN = {"void", "bool", "char", "short", "int", "long", "float", "double", "unsigned", "signed"}
# Standard types and the header each needs.
STANDARD = {
    "std::string": "<string>",
    "int8_t": "<cstdint>", "int16_t": "<cstdint>", "int32_t": "<cstdint>", "int64_t": "<cstdint>",
    "uint8_t": "<cstdint>", "uint16_t": "<cstdint>", "uint32_t": "<cstdint>", "uint64_t": "<cstdint>",
}
# Classes of the engine a parameter may point to; each is declared ahead in namespace engine.
ENGINE_CLASSES = {"engine::Node", "engine::Object", "engine::Layer", "engine::Scene"}
# The project's message classes (PacketX) are declared ahead as classes.
PACKET = re.compile(r"^Packet\w*$")
QUALIFIERS = {"const", "unsigned", "signed"}

IDENT = r"[A-Za-z_]\w*"
TOKEN = re.compile(r"\s*(%s(?:::%s)*|\*|&&|&|.)" % (IDENT, IDENT))


class ReadError(Exception):
    def __init__(self, line, text):
        super().__init__(text)
        self.line = line


def tokens(text):
    return [t for t in TOKEN.findall(text) if t.strip()]


def split_params(text):
    """The parameters between the parentheses, split at the commas outside angle brackets."""
    parts, depth, current = [], 0, ""
    for ch in text:
        if ch == "<":
            depth += 1
        elif ch == ">":
            depth -= 1
        if ch == "," and depth == 0:
            parts.append(current)
            current = ""
        else:
            current += ch
    parts.append(current)
    parts = [p.strip() for p in parts]
    if parts == [""] or parts == ["void"]:
        return []
    return parts


class Needs:
    """What the header has to declare or include for the types its declarations name."""

    def __init__(self):
        self.includes = set()
        self.packets = set()
        self.engine = set()

    def type_of(self, text, line, what):
        """Checks one type (a parameter's without its name, or the return type) and notes its needs."""
        if "=" in text:
            raise ReadError(line, "%s has a default argument; a definition cannot give one to the "
                                  "declaration" % what)
        toks = tokens(text)
        names = [t for t in toks if t not in ("*", "&", "&&") and t not in QUALIFIERS]
        odd = [t for t in toks if not re.match(r"^(%s(::%s)*|\*|&&|&)$" % (IDENT, IDENT), t)]
        if odd or not names:
            raise ReadError(line, "cannot read the type of %s: '%s'" % (what, text))
        indirect = any(t in ("*", "&", "&&") for t in toks)
        if all(n in BUILTIN for n in names):
            return
        if len(names) != 1:
            raise ReadError(line, "cannot read the type of %s: '%s'" % (what, text))
        name = names[0]
        if name in STANDARD:
            self.includes.add(STANDARD[name])
        elif PACKET.match(name) and indirect:
            self.packets.add(name)
        elif name in ENGINE_CLASSES and indirect:
            self.engine.add(name.split("::")[1])
        else:
            raise ReadError(line, "does not know how to declare the type '%s' of %s (a message class "
                                  "or an engine node is passed by pointer or reference; add other "
                                  "types to the tables of %s)" % (name, what, os.path.basename(__file__)))


def strip_comments(lines):
    """The lines with comments and string contents blanked, so that neither can look like code."""
    out, in_block = [], False
    for line in lines:
        text, i = "", 0
        while i < len(line):
            if in_block:
                end = line.find("*/", i)
                if end < 0:
                    i = len(line)
                else:
                    in_block, i = False, end + 2
                continue
            if line.startswith("//", i):
                break
            if line.startswith("/*", i):
                in_block, i = True, i + 2
                continue
            ch = line[i]
            if ch in "\"'":
                end = i + 1
                while end < len(line) and line[end] != ch:
                    end += 2 if line[end] == "\\" else 1
                text += ch + " " * (min(end, len(line)) - i - 1) + ch
                i = end + 1
                continue
            text += ch
            i += 1
        out.append(text)
    return out


def read_definitions(path, kind):
    """The class name and its members, each (return type, name, [parameters]), in source order."""
    with open(path, encoding="utf-8") as f:
        lines = strip_comments(f.read().split("\n"))
    suffix = SUFFIX[kind]
    member = re.compile(r"\b(%s%s)::(~?\w+)\s*\(" % (r"\w*", suffix))
    start = re.compile(r"^(?P<ret>[^\s#].*?)\s*\b(?P<cls>\w*%s)::(?P<name>~?\w+)\s*\(" % suffix)
    indented = re.compile(r"^\s+(?:%s)\b[\w\s:*&]*\s\w*%s::\w+\s*\(" % ("|".join(sorted(BUILTIN)), suffix))
    cls, members, needs = None, [], Needs()
    n = 0
    while n < len(lines):
        line = lines[n]
        if indented.match(line):
            raise ReadError(n + 1, "a member definition starts its line (no indentation)")
        m = start.match(line)
        if not m or not line[:1].strip():
            n += 1
            continue
        first = n + 1
        if re.search(r"[(){}=;,\"']", m.group("ret")):
            # A statement or an initialiser that names a member (a call, a pointer), not a definition.
            n += 1
            continue
        if cls is None:
            cls = m.group("cls")
        elif m.group("cls") != cls:
            raise ReadError(first, "defines members of %s and of %s; one class a file" % (cls, m.group("cls")))
        name = m.group("name")
        if name.startswith("~") or name == cls:
            raise ReadError(first, "the class's constructor and destructor are not written here")
        # Collect the parameter list up to its closing parenthesis, then expect the body's brace.
        text, depth, pos, params, rest = line[m.end():], 1, 0, None, None
        while True:
            while pos < len(text):
                if text[pos] == "(":
                    depth += 1
                elif text[pos] == ")":
                    depth -= 1
                    if depth == 0:
                        params, rest = text[:pos], text[pos + 1:]
                        break
                elif text[pos] in ";{}":
                    raise ReadError(first, "the parameter list of %s does not close" % name)
                pos += 1
            if params is not None:
                break
            n += 1
            if n >= len(lines) or n - first > 8:
                raise ReadError(first, "the parameter list of %s does not close" % name)
            text += " " + lines[n].strip()
        while not rest.strip():
            n += 1
            if n >= len(lines):
                raise ReadError(first, "the definition of %s has no body" % name)
            rest = lines[n]
        if not rest.strip().startswith("{"):
            raise ReadError(first, "expected the body of %s after its parameters, found '%s' (a handler "
                                   "or sender is a plain member: no const, override or noexcept)"
                            % (name, rest.strip()))
        ret = m.group("ret").strip()
        if kind == "requests" and name == "get" and "".join(tokens(ret)) == cls + "*" and not params.strip():
            # The accessor, declared static with every sender base.
            n += 1
            continue
        needs.type_of(ret, first, "the return type of %s" % name)
        decls = []
        for p in split_params(" ".join(params.split())):
            toks = tokens(p)
            pname = ""
            if len(toks) > 1 and re.match("^%s$" % IDENT, toks[-1]) and toks[-1] not in BUILTIN | QUALIFIERS:
                pname = toks[-1]
            type_text = p[: p.rfind(pname)].strip() if pname else p
            needs.type_of(type_text, first, "the parameter '%s' of %s" % (p, name))
            decls.append(p)
        members.append((ret, name, decls))
        n += 1
    # A line that names the class's members at its start but was not read as a definition.
    if cls is None:
        for i, line in enumerate(lines):
            if line[:1].strip() and member.search(line):
                raise ReadError(i + 1, "cannot read this line as a member definition")
        raise ReadError(1, "defines no member of a %s class" % suffix)
    return cls, members, needs


def header_text(source, kind, cls, members, needs):
    out = ["#pragma once",
           "// Made by the build from %s: its member definitions, declared. Edit them there." % os.path.basename(source),
           ""]
    if needs.includes:
        out += ["#include %s" % i for i in sorted(needs.includes)] + [""]
    if needs.packets or needs.engine:
        out += ["class %s;" % p for p in sorted(needs.packets)]
        if needs.engine:
            out += ["namespace engine {"] + ["class %s;" % e for e in sorted(needs.engine)] + ["}"]
        out.append("")
    out += ["class %s {" % cls, "public:"]
    for ret, name, params in members:
        out.append("    virtual %s %s(%s);" % (ret, name, ", ".join(params)))
    if kind == "requests":
        out += ["", "    static %s* get();" % cls]
    out += ["", "protected:", "    virtual ~%s() = default;" % cls, "};", ""]
    return "\n".join(out)


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return False
    except FileNotFoundError:
        pass
    folder = os.path.dirname(os.path.abspath(path))
    os.makedirs(folder, exist_ok=True)
    fd, tmp = tempfile.mkstemp(dir=folder, prefix=".feature-header-")
    with os.fdopen(fd, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)
    return True


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--kind", choices=sorted(SUFFIX), required=True)
    parser.add_argument("source")
    parser.add_argument("header")
    args = parser.parse_args(argv)
    try:
        cls, members, needs = read_definitions(args.source, args.kind)
    except ReadError as e:
        print("%s:%d: error: %s" % (args.source, e.line, e), file=sys.stderr)
        return 1
    except OSError as e:
        print("%s: error: %s" % (args.source, e.strerror), file=sys.stderr)
        return 1
    write_if_changed(args.header, header_text(args.source, args.kind, cls, members, needs))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
