#!/usr/bin/python3
"""Reads an LV2 bundle's Turtle files with serd's parser, and what lilv's lv2info makes of them,
and checks the plug-in's ports: in their fixed order (the four audio ports, the seven parameters
in the parameter table's order, the host's bypass, the latency), each parameter an input control
port whose symbol is its ID, with its name, range, default and unit; the bypass and the latency
ports designated as LV2 designates them.

Usage: lv2_parameters.py BUNDLE PLUGIN_URI PARAMETERS_JSON LV2INFO_OUTPUT
"""

import glob
import json
import re
import subprocess
import sys

LV2 = "http://lv2plug.in/ns/lv2core#"
UNITS = "http://lv2plug.in/ns/extensions/units#"
TERM = r'(<[^>]*>|_:\S+|"(?:[^"\\]|\\.)*"(?:\^\^<[^>]*>|@[\w-]+)?)'
TRIPLE = re.compile(rf"^{TERM} {TERM} {TERM} \.$")
# Hosts save sessions by symbol and some by index: this order never changes.
AUDIO = ["audio_in_1", "audio_in_2", "audio_out_1", "audio_out_2"]
AFTER = ["enabled", "latency"]
UNIT_OF = {" dB": UNITS + "db", "%": UNITS + "pc", "": None}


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


def units(path):
    with open(path, encoding="utf-8") as f:
        return {p["id"]: UNIT_OF[p["unit"]] for p in json.load(f)}


def one(found, node, predicate):
    values = found.get((node, predicate), [])
    return values[0] if len(values) == 1 else values or None


def lv2info_ports(text):
    """Port index: its symbol, and its minimum, maximum and default where lv2info prints them."""
    ports = {}
    for block in re.split(r"\n\tPort ", text)[1:]:
        index = int(block.split(":", 1)[0])
        fields = dict(re.findall(r"^\t\t(Symbol|Minimum|Maximum|Default): *(\S+)", block, re.M))
        ports[index] = fields
    return ports


def main():
    bundle, uri, table_path, info_path = sys.argv[1:5]
    table = parameter_table(table_path)
    unit_of = units(table_path)
    found = statements(bundle)
    ports = {int(one(found, node, LV2 + "index")): node for node in found.get((uri, LV2 + "port"), [])}
    symbols = [one(found, ports[i], LV2 + "symbol") for i in sorted(ports)]
    wanted_order = AUDIO + [key for key, *_ in table] + AFTER
    problems = []
    if symbols != wanted_order or sorted(ports) != list(range(len(wanted_order))):
        problems.append(f"ports by index: {symbols}, expected {wanted_order}")
    by_symbol = {one(found, node, LV2 + "symbol"): node for node in ports.values()}
    with open(info_path, encoding="utf-8") as f:
        info = lv2info_ports(f.read())
    for index, (key, name, lowest, highest, default) in enumerate(table, start=len(AUDIO)):
        node = by_symbol.get(key)
        if node is None:
            continue
        types = set(found.get((node, "http://www.w3.org/1999/02/22-rdf-syntax-ns#type"), []))
        declared = {
            "types": types >= {LV2 + "InputPort", LV2 + "ControlPort"},
            "name": one(found, node, LV2 + "name"),
            "minimum": float(one(found, node, LV2 + "minimum")),
            "maximum": float(one(found, node, LV2 + "maximum")),
            "default": float(one(found, node, LV2 + "default")),
            "unit": one(found, node, UNITS + "unit"),
        }
        wanted = {"types": True, "name": name, "minimum": lowest, "maximum": highest,
                  "default": default, "unit": unit_of[key]}
        if declared != wanted:
            problems.append(f"{key}: declares {declared}, expected {wanted}")
        read = info.get(index, {})
        read_by_lilv = (read.get("Symbol"), *(float(read.get(k, "nan")) for k in
                                              ("Minimum", "Maximum", "Default")))
        if read_by_lilv != (key, lowest, highest, default):
            problems.append(f"lv2info, port {index}: {read_by_lilv}, expected "
                            f"{(key, lowest, highest, default)}")
    for symbol, designation in (("enabled", LV2 + "enabled"), ("latency", LV2 + "latency")):
        node = by_symbol.get(symbol)
        if node is None or one(found, node, LV2 + "designation") != designation:
            problems.append(f"the {symbol} port is not designated {designation}")
    latency = by_symbol.get("latency")
    if latency is None or LV2 + "OutputPort" not in found.get(
            (latency, "http://www.w3.org/1999/02/22-rdf-syntax-ns#type"), []):
        problems.append("the latency port is no output")
    if problems:
        print("\n".join(problems))
        sys.exit(1)
    print(f"report: serd and lv2info read {len(wanted_order)} ports in the fixed order, the "
          f"{len(table)} parameters as control ports with their names, symbols, ranges, defaults "
          "and units; the bypass and latency ports designated")


if __name__ == "__main__":
    main()
