"""Drawing helpers for the pixel art: textured fills, papers, wood, labels and shading."""
import numpy as np
from PIL import Image, ImageDraw

from . import fonts
from .common import PAL, rgba, rng


def new(w, h, fill=None):
    return Image.new("RGBA", (w, h), rgba(fill) if fill else (0, 0, 0, 0))


def col(c, a=255):
    if isinstance(c, str):
        return rgba(c, a)
    if len(c) == 3:
        return (c[0], c[1], c[2], a)
    return tuple(c)


def mix(a, b, t):
    a = PAL[a] if isinstance(a, str) else a
    b = PAL[b] if isinstance(b, str) else b
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def rect(im, box, fill=None, outline=None):
    d = ImageDraw.Draw(im)
    x0, y0, x1, y1 = box
    d.rectangle((x0, y0, x1 - 1, y1 - 1), fill=col(fill) if fill else None, outline=col(outline) if outline else None)


def poly(im, pts, fill=None, outline=None):
    ImageDraw.Draw(im).polygon(pts, fill=col(fill) if fill else None, outline=col(outline) if outline else None)


def line(im, pts, color, width=1):
    ImageDraw.Draw(im).line(pts, fill=col(color), width=width)


def ellipse(im, box, fill=None, outline=None):
    x0, y0, x1, y1 = box
    ImageDraw.Draw(im).ellipse((x0, y0, x1 - 1, y1 - 1), fill=col(fill) if fill else None,
                               outline=col(outline) if outline else None)


def px(im, x, y, color):
    if 0 <= x < im.width and 0 <= y < im.height:
        im.putpixel((x, y), col(color))


def speckle(im, box, colors, density, tag, mask_alpha=True):
    """Scatters single pixels of the given colours over opaque pixels of a box."""
    r = rng(tag)
    x0, y0, x1, y1 = box
    n = int((x1 - x0) * (y1 - y0) * density)
    for _ in range(n):
        x = r.randrange(x0, x1)
        y = r.randrange(y0, y1)
        if not (0 <= x < im.width and 0 <= y < im.height):
            continue
        if mask_alpha and im.getpixel((x, y))[3] == 0:
            continue
        px(im, x, y, colors[r.randrange(len(colors))])


def grain(w, h, base, tag, amount=6, streak=0):
    """A flat colour with fine value noise; `streak` stretches it horizontally like fibres."""
    r = np.random.RandomState(sum(ord(c) * (i + 1) for i, c in enumerate(tag)) % (2 ** 31))
    noise = r.randint(-amount, amount + 1, size=(h, w)).astype(np.int32)
    if streak:
        k = np.ones(streak) / streak
        noise = np.round(np.apply_along_axis(lambda row: np.convolve(row, k, mode="same"), 1, noise * 2)).astype(np.int32)
    b = np.array(PAL[base] if isinstance(base, str) else base, dtype=np.int32)
    arr = np.clip(b[None, None, :] + noise[:, :, None], 0, 255).astype(np.uint8)
    alpha = np.full((h, w, 1), 255, dtype=np.uint8)
    return Image.fromarray(np.concatenate([arr, alpha], axis=2), "RGBA")


def wood(w, h, tag, base="wood", planks=None, vertical=False):
    """Oiled wood: fibre streaks, darker rings and plank joints."""
    ww, hh = (h, w) if vertical else (w, h)
    r = np.random.RandomState(sum(ord(c) * (i + 7) for i, c in enumerate(tag)) % (2 ** 31))
    y = np.arange(hh)[:, None].astype(np.float64)
    x = np.arange(ww)[None, :].astype(np.float64)
    phase = r.uniform(0, 6.28, size=8)
    wave = np.zeros((hh, ww))
    for i in range(3):
        wave += np.sin(y * (0.35 + 0.21 * i) + np.sin(x * (0.011 + 0.007 * i) + phase[i]) * (2.5 + i) + phase[i + 3])
    fib = r.randint(-5, 6, size=(hh, ww)).astype(np.float64)
    k = np.ones(9) / 9
    fib = np.apply_along_axis(lambda row: np.convolve(row, k, mode="same"), 1, fib) * 2.0
    v = wave * 5 + fib
    base_c = np.array(PAL[base], dtype=np.float64)
    arr = base_c[None, None, :] + v[:, :, None] * np.array([1.0, 0.75, 0.5])[None, None, :]
    if planks:
        for j in range(1, planks):
            yy = int(j * hh / planks)
            arr[yy, :, :] = np.array(PAL["wood_dd"])
            if yy + 1 < hh:
                arr[yy + 1, :, :] = arr[yy + 1, :, :] * 0.85
    arr = np.clip(arr, 0, 255).astype(np.uint8)
    im = Image.fromarray(np.concatenate([arr, np.full((hh, ww, 1), 255, np.uint8)], axis=2), "RGBA")
    return im.transpose(Image.Transpose.ROTATE_90) if vertical else im


def paper(w, h, tag, tone="paper_l", edge="paper_d", lines=None, line_color="grey2", margin=6, corner=False):
    """A sheet with fibres, a darker rim and optional ruled lines (y step `lines`)."""
    im = grain(w, h, tone, tag, amount=3, streak=5)
    rect(im, (0, 0, w, h), outline=edge)
    if lines:
        for y in range(margin + lines, h - margin, lines):
            line(im, [(margin, y), (w - margin - 1, y)], line_color)
    if corner:
        for i in range(5):
            for j in range(5 - i):
                px(im, w - 1 - j, i, (0, 0, 0, 0))
        line(im, [(w - 5, 0), (w - 1, 4)], edge)
    return im


def fake_lines(im, box, color, tag, step=4, thickness=1):
    """Grey strokes standing for printed text."""
    r = rng(tag)
    x0, y0, x1, y1 = box
    y = y0
    while y + thickness <= y1:
        end = x1 if r.random() > 0.25 else x0 + int((x1 - x0) * r.uniform(0.4, 0.9))
        rect(im, (x0, y, end, y + thickness), fill=color)
        y += step


def text(im, font, x, y, s, color="ink", center=False, spacing=0):
    f = fonts.get(font)
    c = col(color)
    if center:
        f.draw_centered(im, x, y, s, c[:3], spacing)
    else:
        f.draw(im, x, y, s, c[:3], spacing)


def measure(font, s):
    return fonts.get(font).measure(s)


def wrap(font, s, width):
    return fonts.get(font).wrap(s, width)


def shadow(im, offset=(2, 2), alpha=90):
    """The picture with a soft drop shadow under it (grows the canvas)."""
    w, h = im.size
    out = new(w + offset[0], h + offset[1])
    a = im.split()[3].point(lambda v: alpha if v else 0)
    sh = Image.new("RGBA", im.size, (0, 0, 0, 255))
    sh.putalpha(a)
    out.alpha_composite(sh, offset)
    out.alpha_composite(im, (0, 0))
    return out


def over(base, top, xy=(0, 0)):
    base.alpha_composite(top, (int(xy[0]), int(xy[1])))
    return base


def vignette(w, h, strength=170, inner=0.55):
    """A dark frame fading to transparent towards the middle."""
    y = (np.arange(h)[:, None] - h / 2) / (h / 2)
    x = (np.arange(w)[None, :] - w / 2) / (w / 2)
    d = np.sqrt(x * x * 0.8 + y * y)
    a = np.clip((d - inner) / (1.15 - inner), 0, 1) ** 1.6 * strength
    # quantised steps give a pixel-art banding instead of a smooth gradient
    a = (np.round(a / 24) * 24).clip(0, 255).astype(np.uint8)
    arr = np.zeros((h, w, 4), np.uint8)
    arr[:, :, 0] = 12
    arr[:, :, 1] = 10
    arr[:, :, 2] = 6
    arr[:, :, 3] = a
    return Image.fromarray(arr, "RGBA")


def dither_gradient(w, h, top, bottom, tag="grad"):
    """A vertical two-colour gradient with ordered dithering."""
    bayer = np.array([[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]) / 16.0
    t = (np.arange(h)[:, None] / max(1, h - 1)) * np.ones((1, w))
    steps = 6
    q = np.floor(t * steps + bayer[np.arange(h)[:, None] % 4, np.arange(w)[None, :] % 4]) / steps
    q = np.clip(q, 0, 1)
    a = np.array(PAL[top] if isinstance(top, str) else top, dtype=np.float64)
    b = np.array(PAL[bottom] if isinstance(bottom, str) else bottom, dtype=np.float64)
    arr = a[None, None, :] + (b - a)[None, None, :] * q[:, :, None]
    arr = np.clip(arr, 0, 255).astype(np.uint8)
    return Image.fromarray(np.concatenate([arr, np.full((h, w, 1), 255, np.uint8)], axis=2), "RGBA")


def stamp(im, box, label, color="red", font="qd08weeksleft"):
    """A rubber-stamp box with a word in it, slightly worn."""
    x0, y0, x1, y1 = box
    rect(im, box, outline=color)
    rect(im, (x0 + 1, y0 + 1, x1 - 1, y1 - 1), outline=color)
    f = fonts.get(font)
    tw = f.measure(label)
    text(im, font, (x0 + x1) // 2 - tw // 2, y0 + (y1 - y0 - f.line_height) // 2 + 1, label, color)
