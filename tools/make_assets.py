#!/usr/bin/env python3
"""Regenerates every game asset under assets/ from scratch, deterministically:

    python3 tools/make_assets.py            # everything
    python3 tools/make_assets.py atlases    # only some groups: atlases fonts sounds music polygons builtin sheet

Needs Debian's python3-pil and python3-numpy, sox and vorbis-tools (`bash scripts/setup --assets`).
"""
import os
import sys

if "PIL" not in sys.modules:
    try:
        import PIL  # noqa: F401
        import numpy  # noqa: F401
    except ImportError:  # a Python without Debian's packages first on PATH
        if os.path.exists("/usr/bin/python3") and sys.executable != "/usr/bin/python3":
            os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
        raise

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from assetgen import bars, coffee, desk, fonts, printroom, screens  # noqa: E402

GROUPS = ["fonts", "atlases", "polygons", "builtin", "sounds", "music", "sheet"]


def run(group):
    if group == "fonts":
        fonts.build_all()
    elif group == "atlases":
        screens.build_all()
        desk.build()
        printroom.build()
        coffee.build()
        bars.build()
    elif group == "polygons":
        from assetgen import polygons
        polygons.build()
    elif group == "builtin":
        from assetgen import sdf
        sdf.build()
    elif group == "sounds":
        from assetgen import sfx
        sfx.build()
    elif group == "music":
        from assetgen import music
        music.build()
    elif group == "sheet":
        import contact_sheet
        sys.argv = [sys.argv[0]]
        contact_sheet.main()


def main(argv):
    wanted = argv or GROUPS
    for g in wanted:
        if g not in GROUPS:
            sys.exit("make_assets: unknown group %s (known: %s)" % (g, " ".join(GROUPS)))
    for g in GROUPS:
        if g in wanted:
            print("make_assets: %s" % g, flush=True)
            run(g)


if __name__ == "__main__":
    main(sys.argv[1:])
