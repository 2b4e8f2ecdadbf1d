#!/usr/bin/env python3
"""Gives a Windows executable, in place, the bytes that osslsigncode leaves when it removes a
signature: the file padded with zeros to a multiple of 8 bytes, as a signature is appended, and
the PE checksum written, as Windows' CheckSumMappedFile computes it. makensis does neither, so
without this an installer would not come back as it was built once its signature is removed.
Usage: pe_signable.py FILE"""
import array
import struct
import sys


def checksum(data: bytes, field: int) -> int:
    words = array.array("H", data + b"\0" * (len(data) % 2))
    if sys.byteorder == "big":
        words.byteswap()
    total = sum(words)
    # The field itself counts as zero.
    total -= struct.unpack_from("<H", data, field)[0] + struct.unpack_from("<H", data, field + 2)[0]
    while total >> 16:
        total = (total & 0xFFFF) + (total >> 16)
    return (total + len(data)) & 0xFFFFFFFF


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    path = sys.argv[1]
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"MZ":
        print(f"pe_signable: {path} is not a PE file", file=sys.stderr)
        return 1
    header = struct.unpack_from("<I", data, 0x3C)[0]
    if data[header : header + 4] != b"PE\0\0":
        print(f"pe_signable: {path} has no PE header", file=sys.stderr)
        return 1
    # The optional header follows the signature and the 20-byte file header; the checksum is at
    # offset 64 of it, in PE32 and PE32+ alike.
    field = header + 4 + 20 + 64
    data += b"\0" * (-len(data) % 8)
    data = data[:field] + struct.pack("<I", checksum(data, field)) + data[field + 4 :]
    with open(path, "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
