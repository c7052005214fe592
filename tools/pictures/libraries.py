"""The library versions the pictures are drawn with, against the ones recorded in assets/pictures/VERSIONS.

Cairo's rasteriser, Pillow's resampling and zlib's compressor decide the last bits of the pictures' bytes, so
a rebuild is byte for byte only with the recorded versions; with any other it is compared within bounds.
"""
import os
import zlib

import cairo
import numpy
import PIL

from common import ASSETS, fatal

VERSIONS = os.path.join(ASSETS, "VERSIONS")
HEADER = "# Library versions that produced the committed pictures (written by tools/pictures/build.py)."


def current():
    """(library, version) of every library whose version shapes the pictures' bytes, here and now."""
    return [
        ("cairo", cairo.cairo_version_string()),
        ("pycairo", cairo.version),
        ("pillow", PIL.__version__),
        ("numpy", numpy.__version__),
        ("zlib", zlib.ZLIB_RUNTIME_VERSION),
    ]


def record_text(versions):
    return "\n".join([HEADER] + ["%s %s" % pair for pair in versions]) + "\n"


def parse_record(text, path=VERSIONS):
    """The (library, version) pairs of a VERSIONS file's text, in its order."""
    versions = []
    for number, line in enumerate(text.splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        parts = line.split()
        if len(parts) != 2:
            fatal("%s:%d: expected a library name and its version" % (path, number))
        versions.append((parts[0], parts[1]))
    return versions


def recorded():
    """The recorded versions, or None when there is no record yet."""
    try:
        with open(VERSIONS, encoding="ascii") as f:
            return parse_record(f.read())
    except FileNotFoundError:
        return None
    except (OSError, UnicodeDecodeError) as error:
        fatal("cannot read %s: %s" % (VERSIONS, getattr(error, "strerror", None) or error))


def differences(recorded_versions, current_versions):
    """(library, recorded version or None, version here or None) for every library whose versions differ."""
    before, now = dict(recorded_versions), dict(current_versions)
    names = [name for name, _ in current_versions] + [name for name, _ in recorded_versions if name not in now]
    return [(name, before.get(name), now.get(name)) for name in names if before.get(name) != now.get(name)]


def describe(differing):
    """One line's worth naming each differing library with its version here and the recorded one."""
    return ", ".join("%s %s (recorded %s)" % (name, here or "absent", then or "none")
                     for name, then, here in differing)
