#!/usr/bin/env python3
"""Merges the catalogue fragments assets/i18n/*.json into assets/i18n.json.

Each fragment has the catalogue's own shape: {"hi": {"English text": "translation", ...}, ...}.
Fragments are merged in file-name order; a key translated twice must agree.
With --check, nothing is written: exits 1 when assets/i18n.json is out of date.
"""
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
LANGS = ["hi", "mr", "bn", "te", "ta", "gu", "kn", "ml", "pa", "or", "as", "ne", "sa", "mai", "kok", "doi"]


def merged():
    out = {code: {} for code in LANGS}
    problems = []
    for frag in sorted((ROOT / "assets" / "i18n").glob("*.json")):
        data = json.loads(frag.read_text(encoding="utf-8"))
        for code, entries in data.items():
            if code not in out:
                problems.append(f"{frag.name}: unknown language {code!r}")
                continue
            for key, value in entries.items():
                have = out[code].get(key)
                if have is not None and have != value:
                    problems.append(f"{frag.name}: {code} {key!r} differs from an earlier fragment")
                out[code][key] = value
    return out, problems


def main():
    out, problems = merged()
    for p in problems:
        print(p, file=sys.stderr)
    text = json.dumps(out, ensure_ascii=False, indent=1, sort_keys=False) + "\n"
    target = ROOT / "assets" / "i18n.json"
    if "--check" in sys.argv:
        current = target.read_text(encoding="utf-8") if target.exists() else ""
        if current != text:
            print("assets/i18n.json is out of date: run scripts/merge_i18n.py", file=sys.stderr)
            return 1
        return 1 if problems else 0
    target.write_text(text, encoding="utf-8")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
