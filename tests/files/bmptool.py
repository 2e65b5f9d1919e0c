#!/usr/bin/env python3
"""Reads and writes uncompressed BMP files with nothing but struct, so that
the program's pictures are checked by a reader that is not Qt's.

  bmptool.py read FILE RAW    prints "width height bits" and writes the
                              pixels to RAW as R G B bytes, top row first
  bmptool.py stripes FILE W H writes a 24-bit W x H picture whose pixel
                              (x, y) is (x % 256, x // 256, y % 256)
  bmptool.py checker FILE W H writes a 1-bit W x H picture, white where
                              (x + y) is even, black elsewhere
  bmptool.py runs FILE W H    writes an 8-bit run-length coded W x H
                              picture whose pixel (x, y) is colour
                              (x // 4 + y) % 4 of red, green, blue, white

Exit status 1 with a message when the file is not a plain BMP.
"""

import struct
import sys


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def read(path, raw_path):
    data = open(path, "rb").read()
    if len(data) < 54 or data[:2] != b"BM":
        fail("no BMP signature")
    file_size, _, _, offset = struct.unpack_from("<IHHI", data, 2)
    if file_size != len(data):
        fail(f"file size field {file_size}, file has {len(data)} bytes")
    header_size, width, height, planes, bits, compression = struct.unpack_from(
        "<IiiHHI", data, 14)
    if header_size < 40:
        fail(f"header size {header_size}")
    if planes != 1:
        fail(f"{planes} planes")
    if compression != 0:
        fail(f"compression {compression}")
    if bits not in (1, 24):
        fail(f"{bits} bits per pixel")
    colours_used = struct.unpack_from("<I", data, 46)[0]
    palette = []
    if bits == 1:
        count = colours_used or 2
        base = 14 + header_size
        for i in range(count):
            b, g, r, _ = struct.unpack_from("<BBBB", data, base + 4 * i)
            palette.append((r, g, b))
    top_down = height < 0
    height = abs(height)
    stride = ((width * bits + 31) // 32) * 4
    if offset + stride * height > len(data):
        fail("pixel data truncated")
    out = bytearray()
    for row in range(height):
        file_row = row if top_down else height - 1 - row
        start = offset + file_row * stride
        line = data[start:start + stride]
        for x in range(width):
            if bits == 24:
                b, g, r = line[3 * x], line[3 * x + 1], line[3 * x + 2]
                out += bytes((r, g, b))
            else:
                index = (line[x >> 3] >> (7 - (x & 7))) & 1
                out += bytes(palette[index])
    open(raw_path, "wb").write(out)
    print(width, height, bits)


def write(path, width, height, bits, pixel_bytes, palette=b""):
    stride = ((width * bits + 31) // 32) * 4
    offset = 14 + 40 + len(palette)
    size = offset + stride * height
    header = struct.pack("<2sIHHI", b"BM", size, 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0,
                       stride * height, 3780, 3780, len(palette) // 4, 0)
    body = bytearray()
    for row in range(height - 1, -1, -1):  # bottom row first
        line = pixel_bytes(row)
        body += line + bytes(stride - len(line))
    open(path, "wb").write(header + info + palette + body)


def stripes(path, width, height):
    def row(y):
        line = bytearray()
        for x in range(width):
            line += bytes((y % 256, x // 256, x % 256))  # B G R
        return line
    write(path, width, height, 24, row)


def checker(path, width, height):
    def row(y):
        line = bytearray((width + 7) // 8)
        for x in range(width):
            if (x + y) % 2 == 0:
                line[x >> 3] |= 0x80 >> (x & 7)
        return line
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    write(path, width, height, 1, row, palette)


def runs(path, width, height):
    palette = bytes((0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0))
    body = bytearray()
    for y in range(height - 1, -1, -1):  # bottom row first
        for x in range(0, width, 4):
            body += bytes((min(4, width - x), (x // 4 + y) % 4))
        body += bytes((0, 0))  # end of the row
    body += bytes((0, 1))  # end of the picture
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(body), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 1,
                       len(body), 3780, 3780, 4, 0)
    open(path, "wb").write(header + info + palette + body)


def main():
    command = sys.argv[1]
    if command == "read":
        read(sys.argv[2], sys.argv[3])
    elif command == "stripes":
        stripes(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    elif command == "checker":
        checker(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    elif command == "runs":
        runs(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    else:
        fail("unknown command " + command)


if __name__ == "__main__":
    main()
