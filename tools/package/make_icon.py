#!/usr/bin/python3
"""Makes the show's desktop icon from the badger picture: the drawn part, squared up and scaled.

    make_icon.py PICTURE.png SIZE OUT.png
"""
import sys

from PIL import Image


def fatal(message):
    sys.exit("make_icon: " + message)


def make_icon(picture_path, size, out_path):
    try:
        picture = Image.open(picture_path).convert("RGBA")
    except OSError as error:
        fatal("cannot read %s: %s" % (picture_path, error))
    drawn = picture.getchannel("A").getbbox()
    if drawn is None:
        fatal("%s has nothing drawn in it" % picture_path)
    picture = picture.crop(drawn)
    side = max(picture.size)
    square = Image.new("RGBA", (side, side), (0, 0, 0, 0))
    square.paste(picture, ((side - picture.width) // 2, (side - picture.height) // 2))
    icon = square.resize((size, size), Image.LANCZOS)
    try:
        icon.save(out_path, optimize=True)
    except OSError as error:
        fatal("cannot write %s: %s" % (out_path, error))


if __name__ == "__main__":
    if len(sys.argv) != 4 or not sys.argv[2].isdigit() or int(sys.argv[2]) < 16:
        fatal("usage: make_icon.py PICTURE.png SIZE OUT.png (SIZE 16 or more)")
    make_icon(sys.argv[1], int(sys.argv[2]), sys.argv[3])
