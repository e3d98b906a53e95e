#!/usr/bin/env python3
"""Writes the translations of texts.py into varnex_en.ts and varnex_it.ts (run after lupdate).
Texts without a translation in texts.py stay unfinished, which the completeness test reports."""
import html
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from texts import COMMON, TEXTS  # noqa: E402
import texts_tools  # noqa: E402

# The tools' table beside the configurator's; where both have a text, texts.py's stands.
COMMON = {**texts_tools.COMMON, **COMMON}
TEXTS = {context: {**texts_tools.TEXTS.get(context, {}), **TEXTS.get(context, {})}
         for context in {**texts_tools.TEXTS, **TEXTS}}


def decode(xml):
    text = re.sub(r'<byte value="x([0-9a-fA-F]+)"/>', lambda m: chr(int(m.group(1), 16)), xml)
    return html.unescape(text)


def encode(text):
    out = html.escape(text, quote=False).replace("'", "&apos;").replace('"', "&quot;")
    return re.sub(r"[\x00-\x08\x0b-\x1f]", lambda m: '<byte value="x%x"/>' % ord(m.group(0)), out)


def fill(path, column):
    with open(path, encoding="utf-8") as f:
        ts = f.read()

    def context(match):
        block = match.group(0)
        name = decode(re.search(r"<name>(.*?)</name>", block).group(1))
        table = TEXTS.get(name, {})

        def message(m):
            source = decode(re.search(r"<source>(.*?)</source>", m.group(0), re.S).group(1))
            pair = table.get(source) or COMMON.get(source)
            if not pair:
                return m.group(0)
            translation = "<translation>%s</translation>" % encode(pair[column])
            return re.sub(r"<translation[^>]*?(/>|>.*?</translation>)", lambda _: translation,
                          m.group(0), flags=re.S)

        return re.sub(r"<message>.*?</message>", message, block, flags=re.S)

    ts = re.sub(r"<context>.*?</context>", context, ts, flags=re.S)
    with open(path, "w", encoding="utf-8") as f:
        f.write(ts)


here = os.path.dirname(os.path.abspath(__file__))
fill(os.path.join(here, "varnex_en.ts"), 0)
fill(os.path.join(here, "varnex_it.ts"), 1)
