#!/usr/bin/env python3
"""The link check's own test: on small repositories made here, it finds each kind of broken
link and picture, passes a sound one, and its exit status says so."""

import pathlib
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(__file__).with_name("links_test.py")

SOUND = {
    "README.md": "# VOV\n![sun](docs/pictures/sun.png) [guide](docs/guide.md#old-readings)\n"
                 "[web](https://example.org/x) [top](#vov)\n```\n[in code](nowhere.md)\n```\n",
    "docs/guide.md": "# Guide\n## Old readings\n![menu](pictures/sun.png)\n",
    "docs/pictures/sun.png": "\x89PNG",
}

# (what is changed, the complaint expected)
BROKEN = [
    ({"docs/pictures/sun.png": None}, "docs/pictures/sun.png: no such file"),
    ({"docs/pictures/sun.png": ""}, "not a picture"),
    ({"docs/guide.md": "# Guide\n![menu](pictures/sun.png)\n"}, "no heading #old-readings"),
    ({"README.md": "# VOV\n[x](../outside.md)\n"}, "outside the repository"),
    ({"README.md": "# VOV\n![x](docs/guide.md)\n"}, "not a picture"),
    ({"README.md": "# VOV\n[x](#nothing)\n"}, "no heading #nothing"),
    ({"README.md": None}, "README.md: missing"),
]


def run_check(files):
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder) / "repository"
        for name, text in files.items():
            if text is not None:
                (root / name).parent.mkdir(parents=True, exist_ok=True)
                (root / name).write_text(text, encoding="latin-1")
        (root / "docs").mkdir(parents=True, exist_ok=True)
        result = subprocess.run([sys.executable, str(CHECK), str(root)],
                                capture_output=True, text=True)
        return result.returncode, result.stdout + result.stderr


def main():
    failures = []
    status, output = run_check(SOUND)
    if status != 0:
        failures.append(f"sound repository: status {status}\n{output}")
    for change, complaint in BROKEN:
        status, output = run_check({**SOUND, **change})
        if status != 1 or complaint not in output:
            failures.append(f"{change}: status {status}, expected 1 and '{complaint}'\n{output}")
    for failure in failures:
        print(f"FAIL: {failure}")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
