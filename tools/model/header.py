"""Writes a generated C++ header laid out as the format check wants it, so
that a regenerated header passes unchanged."""

import shutil
import subprocess


def write(path, text, writer):
    clang_format = shutil.which("clang-format")
    if clang_format is None:
        raise SystemExit(f"{writer}: no clang-format to lay out the header (scripts/setup.sh test)")
    text = subprocess.run([clang_format, f"--assume-filename={path}"], input=text, text=True,
                          check=True, capture_output=True).stdout
    with open(path, "w") as f:
        f.write(text)
