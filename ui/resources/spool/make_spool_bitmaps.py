#!/usr/bin/env python3
"""Draws the pictures of the spool status window as 4-bit BMP files:

  orvel_logo.bmp      112 x 24  the maker's logo
  spool_printer.bmp    74 x 80  a large-format printer with a sheet coming out
  spool_file.bmp       74 x 80  a stack of file folders
  spool_empty.bmp      79 x 79  a yellow exclamation sign

Run it in this folder to make the files again; the build takes the files as they are.
"""

import struct

PALETTE = [
    (0, 0, 0),        # 0 black
    (128, 0, 0),      # 1
    (0, 128, 0),      # 2
    (128, 128, 0),    # 3
    (0, 0, 128),      # 4 dark blue
    (128, 0, 128),    # 5
    (0, 128, 128),    # 6
    (192, 192, 192),  # 7 light grey
    (128, 128, 128),  # 8 grey
    (255, 0, 0),      # 9 red
    (0, 255, 0),      # 10
    (255, 255, 0),    # 11 yellow
    (0, 0, 255),      # 12 blue
    (255, 0, 255),    # 13
    (0, 255, 255),    # 14
    (255, 255, 255),  # 15 white
]
BLACK, DARK_BLUE, LIGHT_GREY, GREY, RED, YELLOW, BLUE, WHITE = 0, 4, 7, 8, 9, 11, 12, 15


class Picture:
    def __init__(self, width, height, background=WHITE):
        self.width, self.height = width, height
        self.pixels = [[background] * width for _ in range(height)]

    def dot(self, x, y, color):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = color

    def box(self, x0, y0, x1, y1, color):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y, color)

    def frame(self, x0, y0, x1, y1, color):
        for x in range(x0, x1 + 1):
            self.dot(x, y0, color)
            self.dot(x, y1, color)
        for y in range(y0, y1 + 1):
            self.dot(x0, y, color)
            self.dot(x1, y, color)

    def save(self, name):
        row_bytes = ((self.width * 4 + 31) // 32) * 4
        rows = bytearray()
        for y in reversed(range(self.height)):  # bottom-up
            row = bytearray(row_bytes)
            for x in range(self.width):
                value = self.pixels[y][x]
                row[x // 2] |= value << 4 if x % 2 == 0 else value
            rows += row
        palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
        offset = 14 + 40 + len(palette)
        header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 4, 0, len(rows), 2835, 2835, 16, 0)
        with open(name, "wb") as out:
            out.write(header + info + palette + rows)


# 5 x 7 letters of the logo.
LETTERS = {
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "V": ["10001", "10001", "10001", "10001", "01010", "01010", "00100"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
}


def logo():
    picture = Picture(112, 24)
    picture.box(0, 0, 111, 23, DARK_BLUE)
    scale, x = 2, 22
    for letter in "ORVEL":
        for row, bits in enumerate(LETTERS[letter]):
            for column, bit in enumerate(bits):
                if bit == "1":
                    picture.box(x + column * scale, 5 + row * scale, x + column * scale + 1, 5 + row * scale + 1, WHITE)
        x += 6 * scale + 2
    picture.box(4, 5, 15, 18, RED)  # the mark left of the name
    picture.box(7, 8, 12, 15, DARK_BLUE)
    return picture


def printer():
    picture = Picture(74, 80)
    picture.box(4, 18, 69, 42, LIGHT_GREY)       # body
    picture.frame(4, 18, 69, 42, BLACK)
    picture.box(8, 22, 65, 26, GREY)             # paper slot
    picture.box(56, 30, 64, 36, BLUE)            # control panel
    picture.box(12, 43, 15, 74, GREY)            # stand legs
    picture.box(58, 43, 61, 74, GREY)
    picture.box(8, 74, 20, 76, BLACK)            # feet
    picture.box(54, 74, 66, 76, BLACK)
    picture.box(14, 2, 59, 17, WHITE)            # roll above
    picture.frame(14, 2, 59, 17, GREY)
    picture.box(18, 44, 55, 64, WHITE)           # sheet coming out
    picture.frame(18, 44, 55, 64, BLACK)
    for y in range(48, 62, 4):
        picture.box(22, y, 51, y, BLUE)
    return picture


def folders():
    picture = Picture(74, 80)
    for i, color in enumerate([YELLOW, LIGHT_GREY, YELLOW]):
        top = 20 + i * 14
        picture.box(10, top - 5, 28, top, color)   # tab
        picture.frame(10, top - 5, 28, top, BLACK)
        picture.box(6, top, 67, top + 30, color)
        picture.frame(6, top, 67, top + 30, BLACK)
    return picture


def exclamation():
    picture = Picture(79, 79)
    for y in range(4, 74):
        half = (y - 4) * 36 // 70
        picture.box(39 - half, y, 39 + half, y, YELLOW)
        picture.dot(39 - half, y, BLACK)
        picture.dot(39 + half, y, BLACK)
    picture.box(3, 74, 75, 75, BLACK)
    picture.box(36, 24, 42, 56, BLACK)           # bar of the sign
    picture.box(36, 62, 42, 68, BLACK)           # its dot
    return picture


if __name__ == "__main__":
    logo().save("orvel_logo.bmp")
    printer().save("spool_printer.bmp")
    folders().save("spool_file.bmp")
    exclamation().save("spool_empty.bmp")
