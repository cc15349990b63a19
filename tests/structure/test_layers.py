#!/usr/bin/env python3
"""Each layer includes only itself and the layers below it: runtime <- platform <- renderer <-
engine <- game <- app. A lower layer that reaches up gets the libraries' link order wrong and
ties it to code it must not know; a hook installed from above is the way up."""
import os
import re
import sys
import tempfile
import unittest

ROOT = os.environ.get("OSTREVEL_SOURCE_DIR") or os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
LAYERS = ["runtime", "platform", "renderer", "engine", "game", "app"]
SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cpp", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')


def upward_includes(root):
    """(file, line number, included path) for every include of a layer above the file's own."""
    found = []
    for rank, layer in enumerate(LAYERS):
        for folder, dirs, files in os.walk(os.path.join(root, layer)):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        top = m.group(1).split("/", 1)[0]
                        if top in LAYERS and LAYERS.index(top) > rank:
                            found.append((os.path.relpath(path, root), number, m.group(1)))
    return found


def report(found):
    return "\n".join(f"{path}:{number}: includes \"{included}\", a layer above its own"
                     for path, number, included in found)


class LayerIncludes(unittest.TestCase):
    def test_no_layer_includes_a_layer_above_it(self):
        found = upward_includes(ROOT)
        self.assertFalse(found, "\n" + report(found))

    def test_an_upward_include_is_named_by_file_and_line(self):
        cases = [
            # (file, its text, the includes reported)
            ("renderer/events/E.cpp", '#include "renderer/events/E.h"\n\n#include "engine/core/M.h"\n',
             [("renderer/events/E.cpp", 3, "engine/core/M.h")]),
            ("runtime/V.h", '#pragma once\n  #  include <platform/Libs.h>\n',
             [("runtime/V.h", 2, "platform/Libs.h")]),
            ("game/Main.cpp", '#include "app/x.h"\n#include "engine/core/Vesk.h"\n',
             [("game/Main.cpp", 1, "app/x.h")]),
            ("engine/core/Core.cpp",
             '#include "runtime/Value.h"\n#include "platform/Zerv.h"\n#include "renderer/core/Renderer.h"\n'
             '#include "engine/core/Core.h"\n#include <vector>\n#include "Local.h"\n', []),
            ("platform/Zerv.cpp", '// #include "game/Main.h" once lived here\n', []),
            ("renderer/notes.txt", '#include "game/Main.h"\n', []),
            ("tests/renderer/T.cpp", '#include "game/Main.h"\n', []),
        ]
        for name, text, expected in cases:
            with self.subTest(name=name), tempfile.TemporaryDirectory() as root:
                path = os.path.join(root, name)
                os.makedirs(os.path.dirname(path))
                with open(path, "w") as f:
                    f.write(text)
                self.assertEqual(upward_includes(root), expected)
                if expected:
                    self.assertIn(f"{name}:{expected[0][1]}:", report(upward_includes(root)))


if __name__ == "__main__":
    unittest.main()
