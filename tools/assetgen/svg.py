"""Small SVG building blocks and the renderer.

Pictures are written in design units; `render` rasterises them at SCALE
pixels per unit (the game's content scale) through rsvg-convert.
"""

import io
import subprocess

from PIL import Image

SCALE = 2  # pixels per design unit

JP_FONT = "MotoyaLMaru"  # rounded Japanese face (fonts-motoya-l-maruberi)
LATIN_FONT = "Comfortaa"  # rounded Latin face (fonts-comfortaa)


def fmt(v):
    """Number as short SVG text (no trailing zeros)."""
    if isinstance(v, float):
        s = f"{v:.3f}".rstrip("0").rstrip(".")
        return s if s not in ("", "-0") else "0"
    return str(v)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append(f'{k}="{fmt(v)}"')
    return " ".join(out)


def rect(x, y, w, h, fill, rx=0, **kw):
    return f"<rect {attrs(x=x, y=y, width=w, height=h, rx=rx or None, fill=fill, **kw)}/>"


def circle(cx, cy, r, fill, **kw):
    return f"<circle {attrs(cx=cx, cy=cy, r=r, fill=fill, **kw)}/>"


def ellipse(cx, cy, rx, ry, fill, **kw):
    return f"<ellipse {attrs(cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, **kw)}/>"


def path(d, fill="none", **kw):
    return f'<path d="{d}" {attrs(fill=fill, **kw)}/>'


def line(x1, y1, x2, y2, stroke, width, cap="round", **kw):
    return f"<line {attrs(x1=x1, y1=y1, x2=x2, y2=y2, stroke=stroke, stroke_width=width, stroke_linecap=cap, **kw)}/>"


def polygon(points, fill, **kw):
    pts = " ".join(f"{fmt(x)},{fmt(y)}" for x, y in points)
    return f'<polygon points="{pts}" {attrs(fill=fill, **kw)}/>'


def group(body, transform=None, **kw):
    t = f' transform="{transform}"' if transform else ""
    a = attrs(**kw)
    return f"<g{t}{' ' + a if a else ''}>{''.join(body) if isinstance(body, list) else body}</g>"


def star(cx, cy, r_out, r_in, fill, points=5, rot=-90.0, **kw):
    import math

    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts, fill, **kw)


def sparkle(cx, cy, r, fill):
    """Four-pointed twinkle."""
    k = r * 0.28
    d = (f"M{fmt(cx)},{fmt(cy - r)} Q{fmt(cx + k)},{fmt(cy - k)} {fmt(cx + r)},{fmt(cy)} "
         f"Q{fmt(cx + k)},{fmt(cy + k)} {fmt(cx)},{fmt(cy + r)} "
         f"Q{fmt(cx - k)},{fmt(cy + k)} {fmt(cx - r)},{fmt(cy)} "
         f"Q{fmt(cx - k)},{fmt(cy - k)} {fmt(cx)},{fmt(cy - r)} Z")
    return path(d, fill=fill)


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def text(x, y, s, size, fill, outline=None, outline_width=0.0, anchor="middle",
         font=None, weight=0.0, spacing=0.0):
    """A label in the rounded face; `weight` thickens the glyphs with a
    same-coloured round stroke, `outline` draws a rim around them."""
    if font is None:
        font = LATIN_FONT if all(ord(c) < 128 for c in s) else JP_FONT
    bold = ' font-weight="bold"' if font == LATIN_FONT else ""
    base = (f'x="{fmt(x)}" y="{fmt(y)}" font-family="{font}"{bold} font-size="{fmt(size)}" '
            f'text-anchor="{anchor}" letter-spacing="{fmt(spacing)}"')
    parts = []
    if outline:
        parts.append(f'<text {base} fill="{outline}" stroke="{outline}" '
                     f'stroke-width="{fmt(outline_width * 2 + weight)}" stroke-linejoin="round">{escape(s)}</text>')
    stroke = f' stroke="{fill}" stroke-width="{fmt(weight)}" stroke-linejoin="round"' if weight else ""
    parts.append(f'<text {base} fill="{fill}"{stroke}>{escape(s)}</text>')
    return "".join(parts)


def linear(ident, x1, y1, x2, y2, stops):
    s = "".join(f'<stop offset="{fmt(o)}" stop-color="{c}"/>' for o, c in stops)
    return (f'<linearGradient id="{ident}" gradientUnits="userSpaceOnUse" x1="{fmt(x1)}" y1="{fmt(y1)}" '
            f'x2="{fmt(x2)}" y2="{fmt(y2)}">{s}</linearGradient>')


def document(w, h, body, defs=""):
    """An SVG of w x h design units drawn at SCALE pixels per unit."""
    pw, ph = round(w * SCALE), round(h * SCALE)
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{pw}" height="{ph}" '
            f'viewBox="0 0 {fmt(w)} {fmt(h)}">{d}{"".join(body) if isinstance(body, list) else body}</svg>')


def render(svg):
    """Rasterise an SVG document; returns an RGBA PIL image."""
    png = subprocess.run(["rsvg-convert", "--format=png"], input=svg.encode("utf-8"),
                         stdout=subprocess.PIPE, check=True).stdout
    return Image.open(io.BytesIO(png)).convert("RGBA")
