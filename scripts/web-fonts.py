#!/usr/bin/python3
"""Cuts the game's fonts down to the characters the game can draw, for the web build's download.

    web-fonts.py OUT_DIR FONT... [--texts PATH...]

The characters: printable ASCII (every number, sign and name the game composes at run time is
made of it), plus every other character in the given text sources (the C++ sources, where every
text the game shows is written, with their escapes read, and the settings file, which can name the
player). A character the source fonts lack is reported, since neither font could draw it. The
outlines, hinting and kerning are kept as they are, so every glyph renders exactly as with the full
font.
"""
import argparse
import os
import re
import sys

# A C++ string or character literal (not raw), with an optional encoding prefix.
LITERAL = re.compile(r'(?:u8|u|U|L)?(["\'])((?:[^"\'\\\n]|\\.|(?!\1)["\'])*)\1')
ESCAPE = re.compile(r'\\(x[0-9a-fA-F]+|u[0-9a-fA-F]{4}|U[0-9a-fA-F]{8}|[0-7]{1,3}|.)')
SIMPLE = {'n': 10, 't': 9, 'r': 13, '0': 0, 'a': 7, 'b': 8, 'f': 12, 'v': 11}


def literal_text(body):
    """The text a literal's body stands for: escapes read, bytes taken as UTF-8."""
    out = bytearray()
    pos = 0
    for m in ESCAPE.finditer(body):
        out += body[pos:m.start()].encode('utf-8')
        e = m.group(1)
        if e[0] == 'x':
            out.append(int(e[1:], 16) & 0xFF)
        elif e[0] in 'uU':
            out += chr(int(e[1:], 16)).encode('utf-8')
        elif e[0] in '01234567':
            out.append(int(e, 8) & 0xFF)
        elif e in SIMPLE:
            out.append(SIMPLE[e])
        else:
            out += e.encode('utf-8')
        pos = m.end()
    out += body[pos:].encode('utf-8')
    return out.decode('utf-8', errors='ignore')


def characters(paths):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for path in paths:
        with open(path, encoding='utf-8', errors='replace') as f:
            text = f.read()
        # Characters written as they are (raw strings and the settings file included).
        chars.update(c for c in text if ord(c) > 0x7E)
        if path.endswith(('.cpp', '.h')):
            for m in LITERAL.finditer(text):
                chars.update(literal_text(m.group(2)))
    return {c for c in chars if c.isprintable() and c != '\ufffd'}


def text_sources(roots):
    for root in roots:
        if os.path.isfile(root):
            yield root
            continue
        for folder, _, names in os.walk(root):
            for name in sorted(names):
                if name.endswith(('.cpp', '.h', '.ini')):
                    yield os.path.join(folder, name)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('out_dir')
    ap.add_argument('fonts', nargs='+')
    ap.add_argument('--texts', nargs='+', required=True, help='source folders and files with the texts')
    args = ap.parse_args()
    # fontTools only here: the text reading above runs (and is tested) without it.
    from fontTools import subset
    from fontTools.ttLib import TTFont
    chars = characters(sorted(text_sources(args.texts)))
    os.makedirs(args.out_dir, exist_ok=True)
    for font in args.fonts:
        cmap = TTFont(font).getBestCmap()
        missing = sorted(c for c in chars if ord(c) not in cmap)
        if missing:
            print('web-fonts: %s has no glyph for %s' % (os.path.basename(font),
                  ' '.join('U+%04X' % ord(c) for c in missing)), file=sys.stderr)
        options = subset.Options()
        options.layout_features = ['*']
        options.name_IDs = ['*']
        options.name_languages = ['*']
        options.notdef_outline = True
        options.legacy_kern = True
        options.hinting = True
        # FontForge's time stamp means nothing to FreeType; kerning is read from the kern table.
        options.drop_tables = [t for t in options.drop_tables if t != 'kern'] + ['FFTM']
        f = subset.load_font(font, options)
        sub = subset.Subsetter(options)
        sub.populate(unicodes=[ord(c) for c in chars])
        sub.subset(f)
        out = os.path.join(args.out_dir, os.path.basename(font))
        subset.save_font(f, out, options)
        print('web-fonts: %s: %d characters, %d -> %d bytes' %
              (os.path.basename(font), len(chars), os.path.getsize(font), os.path.getsize(out)))


if __name__ == '__main__':
    main()
