#!/usr/bin/env python3
"""Writes where each language's object lies in the catalogue, for the program to read at start.

    catalogue_index.py CATALOGUE OUTPUT

The output is text: "size N" (the catalogue's size in bytes), then one line "CODE BEGIN END"
per language, with the byte offsets of the language's value. A repeated language keeps its
last place, as in a document. A catalogue that is not an object of objects gets an empty
index, and the program then reads the catalogue whole.
"""
import json
import sys


def skip_string(data, i):
    """Index just past the string that starts at data[i] ('"')."""
    i += 1
    while True:
        q = data.index(b'"', i)
        backslashes = 0
        while data[q - 1 - backslashes] == ord("\\"):
            backslashes += 1
        i = q + 1
        if backslashes % 2 == 0:
            return i


def skip_value(data, i):
    """Index just past the value that starts at data[i]."""
    depth = 0
    while True:
        c = data[i]
        if c == ord('"'):
            i = skip_string(data, i)
        else:
            if c in b"{[":
                depth += 1
            elif c in b"}]":
                depth -= 1
            i += 1
        if depth == 0:
            return i


def index(data):
    json.loads(data.decode("utf-8-sig"))  # the whole text must be a document
    ws = b" \t\r\n"
    i = 3 if data.startswith(b"\xef\xbb\xbf") else 0

    def blanks(j):
        while j < len(data) and data[j] in ws:
            j += 1
        return j

    i = blanks(i)
    if data[i] != ord("{"):
        return None
    i = blanks(i + 1)
    places = {}
    if data[i] == ord("}"):
        return places
    while True:
        end = skip_string(data, i)
        code = json.loads(data[i:end].decode("utf-8"))
        i = blanks(end)
        assert data[i] == ord(":")
        i = blanks(i + 1)
        if data[i] != ord("{"):
            return None
        end = skip_value(data, i)
        places.pop(code, None)
        places[code] = (i, end)
        i = blanks(end)
        if data[i] == ord(","):
            i = blanks(i + 1)
            continue
        assert data[i] == ord("}")
        return places


def main():
    source, target = sys.argv[1], sys.argv[2]
    data = open(source, "rb").read()
    try:
        places = index(data)
    except (ValueError, AssertionError, IndexError):
        places = None
    lines = []
    if places is not None and all(" " not in c and "\n" not in c and c for c in places):
        lines.append(f"size {len(data)}")
        lines += [f"{code} {b} {e}" for code, (b, e) in places.items()]
    with open(target, "w", encoding="utf-8") as out:
        out.write("".join(line + "\n" for line in lines))


if __name__ == "__main__":
    main()
