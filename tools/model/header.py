"""Writes a generated C++ header laid out as the format check wants it, so
that a regenerated header passes unchanged, and reads its constants back."""

import re
import shutil
import subprocess

# A float constant as write() leaves it in a header.
NUMBER = r"(-?\d\.\d+e[+-]\d+)f"


def write(path, text, writer):
    clang_format = shutil.which("clang-format")
    if clang_format is None:
        raise SystemExit(f"{writer}: no clang-format to lay out the header (scripts/setup.sh test)")
    text = subprocess.run([clang_format, f"--assume-filename={path}"], input=text, text=True,
                          check=True, capture_output=True).stdout
    with open(path, "w") as f:
        f.write(text)


def constant(text, name):
    """The value a header's text gives the float constant name."""
    return float(re.search(rf"{name} = " + NUMBER, text).group(1))
