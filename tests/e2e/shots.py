#!/usr/bin/python3
"""Screenshots of the end-to-end scripts against the pictures kept in tests/e2e/reference.

The comparison is deliberately coarse: both pictures are reduced to a grid of cells and the
mean colour of each cell is compared. Software-GL rounding, a shake of a few pixels or a tween
a frame further along move a cell's mean by a few levels; a blank, black, wrong or misplaced
screen moves many cells by a lot. A screen that blinks (the intro's flickering projector
frame) is looked at several times, and one look alike is enough.

  shots.py check REFERENCE KEEP_DIR NAME XWD...   exit 0 when one of the frames is alike;
                        otherwise say why on stderr, keep NAME.actual.png and NAME.diff.png
                        (the closest frame) in KEEP_DIR
  shots.py update REFERENCE THUMBNAIL XWD    write the reference (and the README's thumbnail)
  shots.py thumbnails REFERENCE_DIR THUMBNAIL_DIR   make the thumbnails again from the references
"""
import os
import struct
import sys

try:
    from PIL import Image, ImageDraw, ImageStat
except ImportError:  # the first python3 on PATH may lack Debian's packages
    if os.path.exists("/usr/bin/python3") and sys.executable != "/usr/bin/python3":
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

REFERENCE_WIDTH = 480         # the design width; the window is a multiple of it
THUMBNAIL_WIDTH = 240
GRID = (16, 9)                # cells across and down, about 30 x 30 design pixels each
CELL_TOLERANCE = 40           # largest channel difference of two cell means still alike (0-255)
ALLOWED_SHARE = 0.25          # share of the cells with something in them that may differ
DRAWN_SPREAD = 12             # standard deviation of the brightness of a drawn screen, above


class ShotError(Exception):
    pass


def read_xwd(path):
    """The picture of an X window dump (xwd): TrueColor, 24 or 32 bits a pixel."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 100:
        raise ShotError(f"{path}: not a window dump ({len(data)} bytes)")
    fields = struct.unpack(">25I", data[:100])
    (header_size, _version, _format, _depth, width, height, _xoffset, byte_order, _unit,
     _bit_order, _pad, bits_per_pixel, bytes_per_line, _visual, red_mask, green_mask, blue_mask,
     _bits_per_rgb, _entries, ncolors) = fields[:20]
    if bits_per_pixel not in (24, 32) or width == 0 or height == 0:
        raise ShotError(f"{path}: unsupported window dump ({bits_per_pixel} bits a pixel, "
                        f"{width}x{height})")
    start = header_size + 12 * ncolors
    if len(data) < start + bytes_per_line * height:
        raise ShotError(f"{path}: the window dump is cut short")
    step = bits_per_pixel // 8
    # The channel order in memory, from the masks and the byte order of each pixel.
    order = {}
    for name, mask in (("R", red_mask), ("G", green_mask), ("B", blue_mask)):
        shift = {0xFF: 0, 0xFF00: 8, 0xFF0000: 16}.get(mask)
        if shift is None:
            raise ShotError(f"{path}: unsupported colour masks")
        index = shift // 8 if byte_order == 0 else step - 1 - shift // 8
        order[index] = name
    raw_mode = "".join(order.get(i, "X") for i in range(step))
    return Image.frombuffer("RGB", (width, height), data[start:start + bytes_per_line * height],
                            "raw", raw_mode, bytes_per_line, 1).copy()


def scaled(image, width):
    """The whole window at `width` pixels across, in its own proportions."""
    w, h = image.size
    return image.convert("RGB").resize((width, max(1, round(h * width / w))), Image.BOX)


def normalised(image):
    return scaled(image, REFERENCE_WIDTH)


def thumbnail(image):
    return scaled(image, THUMBNAIL_WIDTH)


def cells(image):
    return list(normalised(image).resize(GRID, Image.BOX).getdata())


def like(actual, reference):
    """The actual picture at the reference's size (a window of another height is squeezed,
    and then differs where it matters)."""
    return actual.convert("RGB").resize(reference.size, Image.BOX)


def is_drawn(image):
    """More than a background: the brightness varies over the screen (by its spread, since
    pixel art has few colours and a sparse screen, like the splash, few pixels that differ)."""
    return ImageStat.Stat(normalised(image).convert("L")).stddev[0] > DRAWN_SPREAD


def channel_difference(x, y):
    return max(abs(a - b) for a, b in zip(x, y))


def cell_differences(actual, reference):
    """The largest channel difference of each cell's mean colour, row by row."""
    return [channel_difference(x, y) for x, y in zip(cells(like(actual, reference)), cells(reference))]


def content_cells(picture_cells):
    """The cells that stand out from the picture's typical cell (its background)."""
    typical = tuple(sorted(c[i] for c in picture_cells)[len(picture_cells) // 2] for i in range(3))
    return {i for i, c in enumerate(picture_cells) if channel_difference(c, typical) > CELL_TOLERANCE}


def compare(actual, reference):
    """None when the pictures are alike, else the reason they are not."""
    if not is_drawn(actual):
        return "it is blank (one colour, or next to nothing on a background)"
    ours, theirs = cells(like(actual, reference)), cells(reference)
    differing = {i for i, (x, y) in enumerate(zip(ours, theirs))
                 if channel_difference(x, y) > CELL_TOLERANCE}
    content = content_cells(ours) | content_cells(theirs) | differing
    allowed = int(ALLOWED_SHARE * len(content))
    if len(differing) > allowed:
        return (f"{len(differing)} of the {len(content)} cells with something in them differ from "
                f"the reference by more than {CELL_TOLERANCE} levels (at most {allowed} may)")
    return None


def likeness(actual, reference):
    """For the log of a passing comparison: how near it came to failing."""
    differences = cell_differences(actual, reference)
    return (f"{sum(1 for d in differences if d > CELL_TOLERANCE)} of {len(differences)} cells "
            f"differ, the largest by {max(differences)} levels")


def diff_picture(actual, reference):
    """Reference, actual, and the cells that differ (red, brighter the more), side by side."""
    reference = reference.convert("RGB")
    actual = like(actual, reference)
    w, h = reference.size
    out = Image.new("RGB", (3 * w, h))
    out.paste(reference, (0, 0))
    out.paste(actual, (w, 0))
    marks = actual.convert("L").convert("RGB")
    draw = ImageDraw.Draw(marks)
    cw, ch = w / GRID[0], h / GRID[1]
    for i, d in enumerate(cell_differences(actual, reference)):
        if d > CELL_TOLERANCE:
            x, y = i % GRID[0], i // GRID[0]
            box = [round(x * cw), round(y * ch), round((x + 1) * cw) - 1, round((y + 1) * ch) - 1]
            draw.rectangle(box, outline=(255, min(255, 2 * d), 0), width=2)
    out.paste(marks, (2 * w, 0))
    return out


def main(argv):
    if len(argv) >= 6 and argv[1] == "check":
        reference_path, keep_dir, name, dumps = argv[2], argv[3], argv[4], argv[5:]
        frames = [read_xwd(dump) for dump in dumps]
        if not os.path.exists(reference_path):
            reason = (f"there is no reference picture {reference_path} (record it with "
                      f"E2E_UPDATE_REFERENCES=1)")
            reference, actual = None, frames[0]
        else:
            with Image.open(reference_path) as kept:
                reference = kept.convert("RGB")
            # Any frame alike will do: a screen may blink or shake between two looks.
            reasons = [(compare(frame, reference), frame) for frame in frames]
            matching = [frame for reason, frame in reasons if reason is None]
            if matching:
                print(f"the screenshot '{name}' matches: {likeness(matching[0], reference)}")
                return 0
            # The closest drawn frame; a blank one only when every frame is.
            closest = min(range(len(frames)),
                          key=lambda i: (not is_drawn(frames[i]),
                                         sum(1 for d in cell_differences(frames[i], reference)
                                             if d > CELL_TOLERANCE)))
            reason, actual = reasons[closest]
            if len(frames) > 1:
                reason = f"none of {len(frames)} frames is alike; the closest: {reason}"
        os.makedirs(keep_dir, exist_ok=True)
        kept = os.path.join(keep_dir, f"{name}.actual.png")
        normalised(actual).save(kept)
        message = f"the screenshot '{name}' does not match: {reason}; kept {kept}"
        if reference is not None:
            diff = os.path.join(keep_dir, f"{name}.diff.png")
            diff_picture(actual, reference).save(diff)
            message += f" and {diff} (reference | actual | differing cells)"
        print(message, file=sys.stderr)
        return 1
    if len(argv) == 5 and argv[1] == "update":
        _, _, reference_path, thumbnail_path, dump = argv
        actual = read_xwd(dump)
        if not is_drawn(actual):
            print(f"the screenshot for {reference_path} is blank; not recorded", file=sys.stderr)
            return 1
        for path in (reference_path, thumbnail_path):
            os.makedirs(os.path.dirname(path), exist_ok=True)
        normalised(actual).save(reference_path, optimize=True)
        thumbnail(actual).save(thumbnail_path, optimize=True)
        print(f"recorded {reference_path} and {thumbnail_path}", file=sys.stderr)
        return 0
    if len(argv) == 4 and argv[1] == "thumbnails":
        _, _, reference_dir, thumbnail_dir = argv
        os.makedirs(thumbnail_dir, exist_ok=True)
        for name in sorted(os.listdir(reference_dir)):
            if name.endswith(".png"):
                with Image.open(os.path.join(reference_dir, name)) as reference:
                    thumbnail(reference).save(os.path.join(thumbnail_dir, name), optimize=True)
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except (ShotError, OSError) as e:
        print(f"shots: {e}", file=sys.stderr)
        sys.exit(1)
