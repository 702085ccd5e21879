#!/usr/bin/env python3
"""Writes vaastu-cli's man page: the template with the SUB-COMMANDS section filled in from the
tool's own --help, so the page lists exactly the sub-commands the built tool has.

    cli_man_page.py TEMPLATE VAASTU_CLI VERSION OUT
"""
import subprocess
import sys


def roff(text: str) -> str:
    """Text safe inside a roff line: backslashes and hyphens escaped, no control character first."""
    out = text.replace("\\", "\\e").replace("-", "\\-")
    if out.startswith((".", "'")):
        out = "\\&" + out
    return out


def sub_commands(help_text: str) -> str:
    """The help's sub-command blocks ("  name synopsis" / "      summary" / "      Example: ...")
    as tagged paragraphs."""
    lines = []
    in_commands = False
    for line in help_text.splitlines():
        if line.startswith("Sub-commands:"):
            in_commands = True
            continue
        if not in_commands or not line.strip():
            continue
        if line.startswith("      "):
            body = line.strip()
            if body.startswith("Example: "):
                # No-fill: an example is one command line, never justified or hyphenated.
                lines += [".br", "Example:", ".nf", roff(body[len("Example: "):]), ".fi"]
            else:
                lines.append(roff(body))
        elif line.startswith("  "):
            name, _, synopsis = line.strip().partition(" ")
            head = "\\fB" + roff(name) + "\\fR"
            if synopsis:
                head += " \\fI" + roff(synopsis) + "\\fR"
            lines += [".TP", head]
    if not lines:
        sys.exit("cli_man_page.py: no sub-commands in the --help output")
    return "\n".join(lines)


def main() -> None:
    template, tool, version, out = sys.argv[1:5]
    help_text = subprocess.run([tool, "--help"], check=True, capture_output=True, text=True).stdout
    with open(template, encoding="utf-8") as f:
        page = f.read()
    page = page.replace("@VERSION@", version).replace("@SUBCOMMANDS@", sub_commands(help_text))
    with open(out, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main()
