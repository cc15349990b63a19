"""Atlas packing and the array-form atlas description the importer reads."""
import os

from PIL import Image

from .common import PACKS, save_png, write_json


class Atlas:
    def __init__(self, name, padding=2, extrude=False, width=None):
        self.name = name
        self.padding = padding
        self.extrude = extrude
        self.width = width
        self.frames = {}      # lookup name -> image
        self.pinned = {}      # lookup name -> (x, y) fixed spot

    def add(self, name, image, at=None):
        if name in self.frames:
            raise ValueError("%s: frame %s added twice" % (self.name, name))
        if "." in name.split("/")[-1]:
            raise ValueError("%s: frame %s must not hold a dot" % (self.name, name))
        self.frames[name] = image.convert("RGBA")
        if at is not None:
            self.pinned[name] = at
        return image

    def _layout(self):
        pad = self.padding
        total = sum((im.width + pad) * (im.height + pad) for im in self.frames.values())
        widest = max(im.width + 2 * pad for n, im in self.frames.items() if n not in self.pinned)
        width = self.width or 256
        while self.width is None and (width < widest or width * width < total * 1.3):
            width *= 2
        if widest > width:
            raise ValueError("%s: a frame is wider than the atlas" % self.name)
        rects = {}
        y = pad
        for name, (px, py) in self.pinned.items():
            im = self.frames[name]
            rects[name] = (px, py, im.width, im.height)
            y = max(y, py + im.height + pad)
        order = sorted((n for n in self.frames if n not in self.pinned),
                       key=lambda n: (-self.frames[n].height, -self.frames[n].width, n))
        x, row_h = pad, 0
        for name in order:
            im = self.frames[name]
            if x + im.width + pad > width:
                x, y, row_h = pad, y + row_h + pad, 0
            rects[name] = (x, y, im.width, im.height)
            x += im.width + pad
            row_h = max(row_h, im.height)
        need = y + row_h + pad
        if self.extrude:
            # The bars' sheets are tiny and tile their pieces: they keep their power-of-two sides.
            height = 1
            while height < need:
                height *= 2
        else:
            # As high as the rows need: software GL keeps every texture in the game's own
            # memory, and rounding up to a power of two left the desk's sheet a third empty.
            height = (need + 3) // 4 * 4
        return width, height, rects

    def save(self):
        width, height, rects = self._layout()
        sheet = Image.new("RGBA", (width, height), (0, 0, 0, 0))
        for name in sorted(rects):
            x, y, w, h = rects[name]
            im = self.frames[name]
            if self.extrude:
                # Bars repeat and tile: edge pixels copied into the gutter keep seams invisible.
                e = self.padding // 2 or 1
                sheet.paste(im.crop((0, 0, 1, h)).resize((e, h), Image.NEAREST), (x - e, y))
                sheet.paste(im.crop((w - 1, 0, w, h)).resize((e, h), Image.NEAREST), (x + w, y))
                sheet.paste(im.crop((0, 0, w, 1)).resize((w, e), Image.NEAREST), (x, y - e))
                sheet.paste(im.crop((0, h - 1, w, h)).resize((w, e), Image.NEAREST), (x, y + h))
            sheet.paste(im, (x, y))
        frames = []
        for name in sorted(rects, key=lambda n: (n + ".png").encode("utf-8")):
            x, y, w, h = rects[name]
            frames.append({
                "filename": name + ".png",
                "frame": {"x": x, "y": y, "w": w, "h": h},
                "rotated": False,
                "trimmed": False,
                "spriteSourceSize": {"x": 0, "y": 0, "w": w, "h": h},
                "sourceSize": {"w": w, "h": h},
            })
        doc = {
            "frames": frames,
            "meta": {"app": "ostrevel make_assets", "version": "1", "image": self.name + ".png",
                     "format": "RGBA8888", "size": {"w": width, "h": height}, "scale": "1"},
        }
        save_png(sheet, os.path.join(PACKS, self.name + ".png"))
        write_json(os.path.join(PACKS, self.name + ".json"), doc)
        return sheet, rects
