#!/usr/bin/python3
"""Reads an LV2 bundle's Turtle files with serd's parser and checks that the plug-in declares its
seven parameters, writable by the host, with their names, symbols (their IDs), ranges and
defaults.

Usage: lv2_parameters.py BUNDLE PLUGIN_URI PARAMETERS_JSON (the build's parameters.json)
"""

import glob
import json
import re
import subprocess
import sys

LV2 = "http://lv2plug.in/ns/lv2core#"
LABEL = "http://www.w3.org/2000/01/rdf-schema#label"
WRITABLE = "http://lv2plug.in/ns/ext/patch#writable"
TERM = r'(<[^>]*>|_:\S+|"(?:[^"\\]|\\.)*"(?:\^\^<[^>]*>|@[\w-]+)?)'
TRIPLE = re.compile(rf"^{TERM} {TERM} {TERM} \.$")


def value(term):
    if term.startswith("<"):
        return term[1:-1]
    return term[1 : term.rindex('"')] if term.startswith('"') else term


def statements(bundle):
    found = {}
    for ttl in sorted(glob.glob(f"{bundle}/*.ttl")):
        text = subprocess.run(["serdi", "-i", "turtle", "-o", "ntriples", ttl], check=True,
                              capture_output=True, text=True).stdout
        for line in text.splitlines():
            match = TRIPLE.match(line)
            assert match, f"cannot read {line!r}"
            s, p, o = (value(t) for t in match.groups())
            found.setdefault((s, p), []).append(o)
    return found


def parameter_table(path):
    """(ID, name, minimum, maximum, default) of each parameter, from the build's table."""
    with open(path, encoding="utf-8") as f:
        return [(p["id"], p["hostName"], p["minimum"], p["maximum"], p["default"])
                for p in json.load(f)]


def main():
    bundle, uri, table = sys.argv[1], sys.argv[2], sys.argv[3]
    expected = parameter_table(table)
    found = statements(bundle)
    writable = set(found.get((uri, WRITABLE), []))
    problems = []
    for key, name, lowest, highest, default in expected:
        iri = f"{uri}:{key}"
        if iri not in writable:
            problems.append(f"{key}: not writable by the host")
            continue
        declared = {
            "name": found.get((iri, LABEL), [None])[0],
            "symbols": found.get((iri, LV2 + "symbol"), []),
            "minimum": float(found.get((iri, LV2 + "minimum"), ["nan"])[0]),
            "maximum": float(found.get((iri, LV2 + "maximum"), ["nan"])[0]),
            "default": float(found.get((iri, LV2 + "default"), ["nan"])[0]),
        }
        wanted = {"name": name, "symbols": [key], "minimum": lowest, "maximum": highest,
                  "default": default}
        if declared != wanted:
            problems.append(f"{key}: declares {declared}, expected {wanted}")
    if len(writable) != len(expected):
        problems.append(f"{len(writable)} writable parameters instead of {len(expected)}")
    if problems:
        print("\n".join(problems))
        sys.exit(1)
    print(f"report: serd reads {len(expected)} writable parameters with the expected names, "
          "symbols, ranges and defaults")


if __name__ == "__main__":
    main()
