#!/usr/bin/python3
"""Joins two screenshots side by side into one PNG, each half scaled to WIDTHxHEIGHT.

    tools/side_by_side.py LEFT.png RIGHT.png OUT.png [--size 640x360]
    tools/side_by_side.py --diff A.png B.png    # how many pixels differ, and by how much at most

Debian's Python with python3-pil (tools/setup.sh web installs it).
"""
import sys

from PIL import Image, ImageChops


def main(args):
    if args[:1] == ["--diff"] and len(args) == 3:
        a, b = (Image.open(p).convert("RGB") for p in args[1:])
        if a.size != b.size:
            sys.exit("the pictures differ in size")
        diff = ImageChops.difference(a, b)
        changed = sum(1 for p in diff.getdata() if max(p) > 0)
        print(f"{changed} of {a.width * a.height} pixels differ, by at most {max(max(e) for e in diff.getextrema())} of 255")
        return
    size = "640x360"
    if "--size" in args:
        i = args.index("--size")
        size = args[i + 1]
        del args[i:i + 2]
    if len(args) != 3:
        sys.exit(__doc__)
    w, h = (int(v) for v in size.split("x"))
    gap = 4  # a white line between the two
    out = Image.new("RGB", (2 * w + gap, h), "white")
    for k, path in enumerate(args[:2]):
        out.paste(Image.open(path).convert("RGB").resize((w, h), Image.LANCZOS), (k * (w + gap), 0))
    out.save(args[2], optimize=True)


if __name__ == "__main__":
    main(sys.argv[1:])
