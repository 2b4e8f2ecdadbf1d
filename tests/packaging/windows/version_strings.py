#!/usr/bin/env python3
"""Prints what a Windows version resource (VS_VERSIONINFO, as `wrestool -x --raw -t16` gives it)
says: its fixed file and product versions, then each string of its string tables as
KEY=VALUE, one a line, in UTF-8. Usage: version_strings.py < RESOURCE"""
import struct
import sys


def block(data: bytes, at: int):
    """One block: its key, its value's bytes, whether the value is text, and its children."""
    length, value_length, is_text = struct.unpack_from("<HHH", data, at)
    end = at + length
    key_end = at + 6
    while data[key_end : key_end + 2] != b"\0\0":
        key_end += 2
    key = data[at + 6 : key_end].decode("utf-16-le")
    value_at = (key_end + 2 + 3) & ~3
    size = value_length * 2 if is_text else value_length
    value = data[value_at : value_at + size]
    children = []
    child = (value_at + size + 3) & ~3
    while child < end:
        children.append(block(data, child))
        child = (child + struct.unpack_from("<H", data, child)[0] + 3) & ~3
    return key, value, bool(is_text), children


def version(high: int, low: int) -> str:
    return f"{high >> 16}.{high & 0xFFFF}.{low >> 16}.{low & 0xFFFF}"


def main() -> int:
    data = sys.stdin.buffer.read()
    key, fixed, _, children = block(data, 0)
    if key != "VS_VERSION_INFO" or len(fixed) != 52:
        print("version_strings: not a version resource", file=sys.stderr)
        return 1
    signature, _, fv_high, fv_low, pv_high, pv_low = struct.unpack_from("<6I", fixed)
    if signature != 0xFEEF04BD:
        print("version_strings: the fixed file information has no signature", file=sys.stderr)
        return 1
    print(f"FILEVERSION={version(fv_high, fv_low)}")
    print(f"PRODUCTVERSION={version(pv_high, pv_low)}")
    for name, _, _, tables in children:
        if name != "StringFileInfo":
            continue
        for table, _, _, strings in tables:
            print(f"StringTable={table}")
            for string, value, _, _ in strings:
                print(f"{string}={value.decode('utf-16-le').rstrip(chr(0))}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
