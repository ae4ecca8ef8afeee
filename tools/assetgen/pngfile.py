"""The PNG writer of the pipeline: the smallest of a few lossless encodings.

A picture is stored in the smallest colour type that holds its pixels exactly:
an 8-bit palette (with a tRNS chunk for its translucent entries) when it has
at most 256 colours, grey or grey with alpha when every pixel is grey, RGB
when it is opaque, RGBA otherwise. Each form is tried with every row filtered
the same way (none, Sub, Up) at zlib's highest level; the smallest file wins.
Flat art with long runs of one colour packs best unfiltered, which per-row
filter guesses by the sum of differences miss. The bytes depend on the pixels
only (no metadata chunks, fixed choices), so a picture drawn twice is written
twice the same.

    encode(image)     the PNG file's bytes (any PIL image; converted to RGBA first)
    write(image, path) the file, once its bytes have been read back to the same pixels
"""

import io
import struct
import zlib

from PIL import Image, ImageChops

SIGNATURE = b"\x89PNG\r\n\x1a\n"
# PNG colour types
GREY, RGB, PALETTE, GREY_ALPHA, RGBA = 0, 2, 3, 4, 6
# Row filters tried (the same one on every row): none, Sub (left neighbour), Up (row above)
FILTERS = (0, 1, 2)


def _chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def _same(a, b):
    return ImageChops.difference(a, b).getbbox() is None


def _forms(rgba):
    """(colour type, picture whose bands are the stored samples, PLTE, tRNS) for each exact form."""
    r, g, b, a = rgba.split()
    opaque = a.getextrema()[0] == 255
    if _same(r, g) and _same(r, b):
        forms = [(GREY, r, None, None) if opaque else (GREY_ALPHA, Image.merge("LA", (r, a)), None, None)]
    else:
        forms = [(RGB, rgba.convert("RGB"), None, None) if opaque else (RGBA, rgba, None, None)]
    counted = rgba.getcolors(256)
    if counted is not None:
        # Translucent entries first, so that tRNS stops at the last of them.
        colours = sorted((c for _n, c in counted), key=lambda c: (c[3] == 255, c))
        index = {c: i for i, c in enumerate(colours)}
        indices = Image.frombytes("L", rgba.size, bytes(index[p] for p in rgba.getdata()))
        alphas = bytes(c[3] for c in colours if c[3] != 255)
        forms.append((PALETTE, indices, b"".join(bytes(c[:3]) for c in colours), alphas or None))
    return forms


def _filtered(samples, kind):
    """The picture's samples minus the left (Sub) or upper (Up) neighbour, modulo 256."""
    if kind == 0:
        return samples
    w, h = samples.size
    neighbour = Image.new(samples.mode, samples.size, 0)
    if kind == 1:
        neighbour.paste(samples.crop((0, 0, w - 1, h)), (1, 0))
    else:
        neighbour.paste(samples.crop((0, 0, w, h - 1)), (0, 1))
    bands = [ImageChops.subtract_modulo(x, y) for x, y in zip(samples.split(), neighbour.split())]
    return bands[0] if len(bands) == 1 else Image.merge(samples.mode, bands)


def encode(image):
    rgba = image.convert("RGBA")
    w, h = rgba.size
    best = None
    for ctype, samples, plte, trns in _forms(rgba):
        stride = w * len(samples.getbands())
        head = _chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, ctype, 0, 0, 0))
        if plte:
            head += _chunk(b"PLTE", plte)
        if trns:
            head += _chunk(b"tRNS", trns)
        for kind in FILTERS:
            data = _filtered(samples, kind).tobytes()
            tag = bytes([kind])
            rows = b"".join(tag + data[y * stride:(y + 1) * stride] for y in range(h))
            packer = zlib.compressobj(9, zlib.DEFLATED, 15, 9)
            png = SIGNATURE + head + _chunk(b"IDAT", packer.compress(rows) + packer.flush()) + _chunk(b"IEND", b"")
            if best is None or len(png) < len(best):
                best = png
    return best


def write(image, path):
    """Writes the picture's PNG, after reading it back: a file whose pixels are not the
    picture's is never written."""
    png = encode(image)
    back = Image.open(io.BytesIO(png))
    if back.convert("RGBA").tobytes() != image.convert("RGBA").tobytes():
        raise ValueError(f"{path}: the encoded picture does not read back the same")
    with open(path, "wb") as fh:
        fh.write(png)
