"""Sprite atlases: trim frames, pack them into one page, write the page (PNG)
and its property list.

Property-list geometry, in pixels: `frame` is the rectangle in the page,
`sourceSize` the untrimmed picture, `sourceColorRect` the kept rectangle
inside it (y down) and `offset` the displacement of the kept rectangle's
centre from the source centre (y up).
"""

import os

from svg import fmt

PADDING = 2  # transparent pixels around every frame in the page


class Frame:
    """One named picture.

    image:    RGBA image in pixels.
    source:   (w, h) of the untrimmed picture in pixels, may be fractional;
              defaults to the image size.
    at:       top-left of the image inside the source (pixels, y down).
    trim:     drop fully transparent margins.
    """

    def __init__(self, name, image, source=None, at=(0.0, 0.0), trim=True):
        self.name = name
        self.image = image
        self.source = source or image.size
        self.at = at
        self.trim = trim
        self.kept = None  # (x, y, w, h) inside the image after trimming
        self.pos = None  # (x, y) in the page


def _trim(frame):
    w, h = frame.image.size
    box = frame.image.getchannel("A").getbbox() if frame.trim else None
    if box is None:
        box = (0, 0, w, h)
    x0, y0, x1, y1 = box
    frame.kept = (x0, y0, x1 - x0, y1 - y0)


def pack(frames, width):
    """Shelf packing: tallest first, then by name, left to right in rows.
    Deterministic for the same frames. Returns the page height."""
    for f in frames:
        _trim(f)
    order = sorted(frames, key=lambda f: (-f.kept[3], -f.kept[2], f.name))
    x = y = row_h = 0
    for f in order:
        w, h = f.kept[2] + PADDING * 2, f.kept[3] + PADDING * 2
        if w > width:
            raise ValueError(f"{f.name} is wider than the page")
        if x + w > width:
            x, y, row_h = 0, y + row_h, 0
        f.pos = (x + PADDING, y + PADDING)
        x += w
        row_h = max(row_h, h)
    height = y + row_h
    return (height + 3) // 4 * 4


def _plist_frame(f):
    kx, ky, kw, kh = f.kept
    ax, ay = f.at
    sw, sh = f.source
    rx, ry = ax + kx, ay + ky  # kept rectangle inside the source, y down
    off_x = rx + kw / 2.0 - sw / 2.0
    off_y = sh / 2.0 - (ry + kh / 2.0)
    n = lambda v: fmt(float(v))  # noqa: E731
    return [
        f"\t\t<key>{f.name}</key>",
        "\t\t<dict>",
        "\t\t\t<key>frame</key>",
        f"\t\t\t<string>{{{{{f.pos[0]},{f.pos[1]}}},{{{kw},{kh}}}}}</string>",
        "\t\t\t<key>offset</key>",
        f"\t\t\t<string>{{{n(off_x)},{n(off_y)}}}</string>",
        "\t\t\t<key>rotated</key>",
        "\t\t\t<false/>",
        "\t\t\t<key>sourceColorRect</key>",
        f"\t\t\t<string>{{{{{n(rx)},{n(ry)}}},{{{kw},{kh}}}}}</string>",
        "\t\t\t<key>sourceSize</key>",
        f"\t\t\t<string>{{{n(sw)},{n(sh)}}}</string>",
        "\t\t</dict>",
    ]


def write(frames, out_dir, base, width=1024):
    """Packs `frames` and writes out_dir/base.png and out_dir/base.plist."""
    from PIL import Image

    names = [f.name for f in frames]
    if len(set(names)) != len(names):
        raise ValueError(f"duplicate frame names in {base}")
    height = pack(frames, width)
    page = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    for f in frames:
        kx, ky, kw, kh = f.kept
        page.paste(f.image.crop((kx, ky, kx + kw, ky + kh)), f.pos)
    os.makedirs(out_dir, exist_ok=True)
    save_png(page, os.path.join(out_dir, base + ".png"))

    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', "<dict>",
             "\t<key>frames</key>", "\t<dict>"]
    for f in sorted(frames, key=lambda f: f.name):
        lines += _plist_frame(f)
    lines += ["\t</dict>", "\t<key>metadata</key>", "\t<dict>",
              "\t\t<key>format</key>", "\t\t<integer>2</integer>",
              "\t\t<key>size</key>", f"\t\t<string>{{{width},{height}}}</string>",
              "\t\t<key>textureFileName</key>", f"\t\t<string>{base}.png</string>",
              "\t</dict>", "</dict>", "</plist>", ""]
    with open(os.path.join(out_dir, base + ".plist"), "w", encoding="utf-8", newline="\n") as fh:
        fh.write("\n".join(lines))
    return page


def save_png(image, path):
    """The smallest lossless PNG of the picture (see pngfile.py), without
    metadata chunks, so the bytes depend on the pixels only."""
    import pngfile

    pngfile.write(image, path)
