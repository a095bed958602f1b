#!/usr/bin/env python3
"""Checks that every link and picture of the README and the guides leads somewhere.

usage: links_test.py REPOSITORY

For README.md and each docs/*.md: a link or a picture to a file of the repository must name
a file that is there (a picture, a PNG, JPEG, GIF or SVG that is not empty), and a link to a
heading (#anchor, alone or after a file's name) must name a heading of that file, as GitHub
names them. Links to web addresses are not followed. Prints each broken one; exits 1 if any.
"""

import pathlib
import re
import sys

LINK = re.compile(r"(!?)\[([^\]]*)\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")
FENCE = re.compile(r"^\s*(```|~~~)")
PICTURE_TYPES = {".png", ".jpg", ".jpeg", ".gif", ".svg"}


def anchor_of(heading):
    """The anchor GitHub gives a heading: lower case, punctuation dropped, spaces as hyphens."""
    text = re.sub(r"[`*_]", "", heading.strip().lower())
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def prose_lines(path):
    """The file's lines outside fenced code, with their numbers."""
    fenced = False
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if FENCE.match(line):
            fenced = not fenced
            continue
        if not fenced:
            yield number, line


def anchors(path):
    found = set()
    for _, line in prose_lines(path):
        heading = re.match(r"^#{1,6}\s+(.*)$", line)
        if heading:
            found.add(anchor_of(heading.group(1)))
    return found


def broken_links(repository):
    documents = [repository / "README.md"] + sorted((repository / "docs").glob("*.md"))
    broken = []
    for document in documents:
        if not document.is_file():
            broken.append(f"{document.relative_to(repository)}: missing")
            continue
        for number, line in prose_lines(document):
            for picture, _, target in LINK.findall(line):
                where = f"{document.relative_to(repository)}:{number}: {target}"
                if re.match(r"^[a-z]+:", target):  # https:, mailto:
                    continue
                file_part, _, anchor = target.partition("#")
                linked = (document.parent / file_part).resolve() if file_part else document.resolve()
                if repository.resolve() not in linked.parents and linked != repository.resolve():
                    broken.append(f"{where}: outside the repository")
                    continue
                if not linked.exists():
                    broken.append(f"{where}: no such file")
                    continue
                if picture:
                    if linked.suffix.lower() not in PICTURE_TYPES or linked.stat().st_size == 0:
                        broken.append(f"{where}: not a picture")
                if anchor and linked.suffix == ".md" and anchor not in anchors(linked):
                    broken.append(f"{where}: no heading #{anchor} there")
    return broken


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    broken = broken_links(pathlib.Path(sys.argv[1]))
    for link in broken:
        print(f"FAIL: {link}")
    sys.exit(1 if broken else 0)


if __name__ == "__main__":
    main()
