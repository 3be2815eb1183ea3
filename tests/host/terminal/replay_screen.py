"""Replays bytes written to a terminal through pyte and prints the screen it shows.

Input on stdin: records of "ROWS COLUMNS LENGTH" on a line of their own, then LENGTH bytes,
which are fed to a screen of that size (resized, as a terminal window is, when the size changes).
Output: for each row of the screen, one line of its characters, then one line of each cell's
foreground, background and bold flag, as "fg/bg/b" separated by blanks.
"""
import sys

import pyte


def main():
    data = sys.stdin.buffer.read()
    screen = None
    stream = None
    at = 0
    while at < len(data):
        end = data.index(b"\n", at)
        rows, columns, length = (int(part) for part in data[at:end].split())
        at = end + 1
        if screen is None:
            screen = pyte.Screen(columns, rows)
            stream = pyte.ByteStream(screen)
        elif (screen.lines, screen.columns) != (rows, columns):
            screen.resize(rows, columns)
        stream.feed(data[at:at + length])
        at += length
    out = []
    for row in range(screen.lines):
        line = screen.buffer[row]
        out.append("".join(line[column].data for column in range(screen.columns)))
        out.append(" ".join("%s/%s/%d" % (line[column].fg, line[column].bg, line[column].bold)
                            for column in range(screen.columns)))
    sys.stdout.write("\n".join(out) + "\n")


main()
