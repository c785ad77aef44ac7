#!/usr/bin/python3
"""Checks the Windows version resource of a DLL against the build's identity.env: company,
description, product and versions, in US English with code page 1252. Prints what it found; exits
1 when something differs. Arguments: the DLL, the identity.env of its build."""
import shlex
import struct
import sys


def read_identity(path):
    with open(path, encoding="utf-8") as file:
        return dict(shlex.split(line)[0].split("=", 1) for line in file if line.strip())


def string_value(data, key):
    at = data.find((key + "\0").encode("utf-16-le"))
    if at < 0:
        return None
    # The value follows the key after zero padding to a 4-byte boundary.
    text = data[at + 2 * len(key) + 2:at + 2 * len(key) + 200].decode("utf-16-le", "replace")
    return text.lstrip("\0").split("\0")[0]


def dotted(most, least):
    return f"{most >> 16}.{most & 0xFFFF}.{least >> 16}.{least & 0xFFFF}"


def main():
    identity = read_identity(sys.argv[2])
    version = identity["PROJECT_VERSION"]
    wanted = {"CompanyName": identity["GRINDLE_COMPANY_NAME"],
              "FileDescription": identity["GRINDLE_PRODUCT_NAME"],
              "ProductName": identity["GRINDLE_PRODUCT_NAME"],
              "FileVersion": version, "ProductVersion": version}
    data = open(sys.argv[1], "rb").read()
    info = data.find("VS_VERSION_INFO".encode("utf-16-le"))
    fixed = data.find(struct.pack("<I", 0xFEEF04BD), info)
    if info < 0 or fixed < 0:
        print("no version resource")
        return 1
    file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<4I", data, fixed + 8)
    found = {key: string_value(data, key) for key in wanted}
    language = ("040904E4".encode("utf-16-le") in data
                and struct.pack("<2H", 0x409, 1252) in data)
    print(f"file version {dotted(file_ms, file_ls)}, product version "
          f"{dotted(product_ms, product_ls)}, US English/1252 {language}, "
          + ", ".join(f"{key} {value!r}" for key, value in found.items()))
    right = (found == wanted and language and dotted(file_ms, file_ls) == version + ".0"
             and dotted(product_ms, product_ls) == version + ".0")
    return 0 if right else 1


if __name__ == "__main__":
    sys.exit(main())
