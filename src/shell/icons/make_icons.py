#!/usr/bin/env python3
"""Draws the three toolbar icons (32x32 PNG) with nothing but the standard library."""
import struct
import zlib
from pathlib import Path

SIZE = 32


def canvas():
    return [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]


def rect(img, x0, y0, x1, y1, color):
    for y in range(max(0, y0), min(SIZE, y1 + 1)):
        for x in range(max(0, x0), min(SIZE, x1 + 1)):
            img[y][x] = color


def triangle(img, apex_x, apex_y, base_y, half, color):
    height = base_y - apex_y
    for y in range(apex_y, base_y + 1):
        w = half * (y - apex_y) // max(1, height)
        rect(img, apex_x - w, y, apex_x + w, y, color)


def disc(img, cx, cy, r, color):
    for y in range(SIZE):
        for x in range(SIZE):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                img[y][x] = color


def png(img, path):
    raw = b"".join(b"\x00" + b"".join(struct.pack("BBBB", *px) for px in row) for row in img)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))
    Path(path).write_bytes(data)


def house():
    img = canvas()
    triangle(img, 15, 3, 14, 13, (176, 48, 40, 255))        # roof
    rect(img, 5, 15, 25, 29, (230, 200, 140, 255))          # walls
    rect(img, 13, 20, 18, 29, (110, 70, 40, 255))           # door
    rect(img, 7, 18, 11, 22, (90, 150, 220, 255))           # window
    rect(img, 20, 18, 24, 22, (90, 150, 220, 255))
    return img


def person():
    img = canvas()
    disc(img, 15, 9, 6, (240, 190, 150, 255))               # head
    for y in range(17, 30):                                  # shoulders and body
        half = min(11, 5 + (y - 17))
        rect(img, 15 - half, y, 15 + half, y, (40, 90, 170, 255))
    return img


def exit_door():
    img = canvas()
    rect(img, 4, 3, 17, 29, (120, 80, 50, 255))             # door frame
    rect(img, 6, 5, 15, 27, (170, 120, 70, 255))            # door leaf
    disc(img, 13, 16, 1, (250, 220, 80, 255))               # knob
    rect(img, 17, 14, 26, 18, (30, 150, 60, 255))           # arrow shaft
    for i in range(6):                                       # arrow head pointing right
        rect(img, 23 + i, 10 + i, 23 + i, 22 - i, (30, 150, 60, 255))
    return img


if __name__ == "__main__":
    here = Path(__file__).resolve().parent
    png(house(), here / "inmuebles.png")
    png(person(), here / "clientes.png")
    png(exit_door(), here / "salir.png")
