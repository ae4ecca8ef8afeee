"""Building blocks of the menu screens (title, mode select, ranking,
information, registration, how-to, sound, house ad, maker panel): tall
backdrops cut into the two pictures a screen stacks, round icon buttons,
plates and the small icons drawn on them; and the menu frames every menu
screen finds in the common atlas.

Every picture function returns an SVG document in design units.
"""

from art_game import pill
from palette import (BLUE, BLUE_DARK, CREAM, GREY, GREY_DARK, INK, LEAF, LEAF_DARK, LEAF_LIGHT, ORANGE,
                     ORANGE_DARK, RED, WHITE, WOOD_DARK, YELLOW)
from svg import circle, document, ellipse, fmt, group, line, path, polygon, rect, star, text

BG_SCALE = 1.25  # menu backdrops are shown at this scale, 256 units wide


# --- backdrops -----------------------------------------------------------------------

# The x range (screen units) the building blocks below draw over: the design area,
# or wider while the pictures that continue a backdrop beyond it are drawn.
SPAN = [0.0, 320.0]
# While side pictures are made, backdrop() records its scene here instead.
CAPTURE = None
SIDE_WIDTH = 856  # screen units each side: a 32:9 window of the 568-high layout


def span_rect(y, h, fill):
    """A band across the whole drawn range (the design area's width, or wider)."""
    return rect(SPAN[0], y, SPAN[1] - SPAN[0], h, fill)


def _indices(step, phase=0.0, pad=1):
    """Indices of repeated shapes every `step` units whose range covers SPAN."""
    import math
    return range(int(math.floor((SPAN[0] - phase) / step)) - pad, int(math.ceil((SPAN[1] - phase) / step)) + pad + 1)


def backdrop(body, top, pieces, defs=""):
    """Cuts one scene into the pictures a screen shows at scale 1.25.

    body:   the scene drawn in screen units, 320 wide, y counted down from
            the screen line y = top (so a point at screen height y is drawn
            at top - y);
    pieces: name -> (centre y on screen, picture height in units); each
            picture is 256 wide and shows the part of the scene it covers
            once scaled by 1.25 about its centre.
    """
    if CAPTURE is not None:
        CAPTURE.append((body, top, pieces, defs))
        return {}
    out = {}
    k = 1.0 / BG_SCALE
    for name, (cy, h) in pieces.items():
        shown_top = cy + h * BG_SCALE / 2.0
        y0 = (top - shown_top) * k  # picture units
        out[name] = document(256, h, group(body, transform=f"translate(0,{fmt(-y0)}) scale({fmt(k)})"), defs)
    return out


def backdrop_sides(make, name):
    """The pictures that continue a backdrop left and right of the design area:
    make() is the backdrop's function, drawn again with its building blocks
    reaching SIDE_WIDTH units beyond each edge (everything inside the design area
    the same as before, so the join has no seam); "<name>_l.png" ends, and
    "<name>_r.png" starts, one unit inside the design area. Both are shown at scale
    1.25 like the backdrop's pieces, with their vertical centre at the middle of
    the backdrop's range (top ... -2)."""
    global CAPTURE
    CAPTURE = []
    SPAN[0], SPAN[1] = -SIDE_WIDTH - 12.0, 320.0 + SIDE_WIDTH + 12.0
    try:
        make()
        body, top, _pieces, defs = CAPTURE[0]
    finally:
        CAPTURE = None
        SPAN[0], SPAN[1] = 0.0, 320.0
    # A few clouds of its own in each side's sky, over the sky's first band.
    import random
    rnd = random.Random(name)
    clouds = []
    for lo, hi in ((-SIDE_WIDTH + 20.0, -30.0), (350.0, 320.0 + SIDE_WIDTH - 20.0)):
        x = lo + rnd.uniform(0, 60)
        while x < hi:
            clouds.append(sky_cloud(x, top - rnd.uniform(330, 640), rnd.uniform(0.6, 1.1)))
            x += rnd.uniform(110, 190)
    body = list(body[:1]) + clouds + list(body[1:]) if isinstance(body, list) else body
    k = 1.0 / BG_SCALE
    w, h = SIDE_WIDTH + 1.0, top + 2.0
    out = {}
    for side, x0 in (("l", -SIDE_WIDTH), ("r", 319.0)):
        out[f"{name}_{side}.png"] = document(w * k, h * k, group(body, transform=f"scale({fmt(k)}) translate({fmt(-x0)},0)"), defs)
    return out


# While side pictures of a whole picture are made, page() records it here.
PAGE_CAPTURE = None


def page(w, h, body, defs=""):
    """document() for a picture whose bands reach SPAN: side pictures can be cut from it."""
    if PAGE_CAPTURE is not None:
        PAGE_CAPTURE.append((w, h, body, defs))
    return document(w, h, body, defs)


def page_sides(make, name):
    """The pictures that continue a whole picture (shown at scale 1, 320 wide) left
    and right of the design area, as backdrop_sides does for the cut backdrops."""
    global PAGE_CAPTURE
    PAGE_CAPTURE = []
    SPAN[0], SPAN[1] = -SIDE_WIDTH - 12.0, 320.0 + SIDE_WIDTH + 12.0
    try:
        make()
        _w, h, body, defs = PAGE_CAPTURE[0]
    finally:
        PAGE_CAPTURE = None
        SPAN[0], SPAN[1] = 0.0, 320.0
    w = SIDE_WIDTH + 1.0
    return {f"{name}_{side}.png": document(w, h, group(body, transform=f"translate({fmt(-x0)},0)"), defs)
            for side, x0 in (("l", -SIDE_WIDTH), ("r", 319.0))}


def canopy(top, bottom_mid, bottom_side, seed=0):
    """Leaves hanging from the top edge of a backdrop (screen units, y down
    from `top`): lower at the sides than in the middle, and as low as at the
    sides beyond the design area."""
    body = [rect(min(0, SPAN[0]), 0, max(320, SPAN[1]) - min(0, SPAN[0]), 6, "#3f7f3a")]

    def depth(x, i, count):
        t = abs(x - 160) / 160.0
        return t if 0 <= i < count else min(1.0, t)

    for i in _indices(23, 0, 1) if SPAN != [0.0, 320.0] else range(15):
        x = i * 23 - 4 + (seed * 7 + i * 5) % 9
        t = depth(x, i, 15)
        y = bottom_mid + (bottom_side - bottom_mid) * t * t
        body.append(path(f"M{fmt(x - 20)},0 L{fmt(x + 20)},0 L{fmt(x + 18)},{fmt(y * 0.55)} "
                         f"Q{fmt(x)},{fmt(y * 0.8)} {fmt(x - 18)},{fmt(y * 0.55)} Z", fill="#3f7f3a"))
    for i in _indices(19.5, 6, 1) if SPAN != [0.0, 320.0] else range(17):
        x = 6 + i * 19.5
        t = depth(x, i, 17)
        y = (bottom_mid + (bottom_side - bottom_mid) * t * t) * 0.78 + (i % 3) * 4
        body.append(circle(x, y, 11 + (i % 2) * 3, LEAF_DARK))
        body.append(circle(x - 3, y - 6, 7 + (i % 3), LEAF, opacity=0.95))
        body.append(circle(x - 5, y - 9, 3, LEAF_LIGHT, opacity=0.8))
    return group(body)


def sky_cloud(cx, cy, s, fill="#fffaf0", opacity=1.0):
    return group([ellipse(cx, cy, 20 * s, 8 * s, fill), circle(cx - 8 * s, cy - 5 * s, 9 * s, fill),
                  circle(cx + 5 * s, cy - 8 * s, 11 * s, fill)], opacity=opacity)


def hills(y_base, height, bumps, fill, y_bottom, phase=0.0, width=320):
    """A band of round hills whose feet stand on y_base (y down); they go on
    beyond the design area while SPAN is wider."""
    step = width / bumps
    wide = SPAN != [0.0, 320.0]
    x_lo, x_hi = (SPAN[0], SPAN[1]) if wide else (-10, width + 10)
    d = [f"M{fmt(x_lo)},{fmt(y_bottom)} L{fmt(x_lo)},{fmt(y_base)}"]
    for i in (_indices(step, phase, 1) if wide else range(-1, bumps + 1)):
        x0 = i * step + phase
        hh = height * (0.7 + 0.3 * ((i * 37) % 10) / 10.0)
        d.append(f"L{fmt(x0)},{fmt(y_base)} Q{fmt(x0 + step / 2)},{fmt(y_base - 2 * hh)} {fmt(x0 + step)},{fmt(y_base)}")
    d.append(f"L{fmt(x_hi)},{fmt(y_base)} L{fmt(x_hi)},{fmt(y_bottom)} Z")
    return path(" ".join(d), fill=fill)


def round_trees(y, count, r, fill, light, trunk, phase=0.0, trunk_h=16, width=320):
    body = []
    step = width / count
    for i in (_indices(step, phase, 1) if SPAN != [0.0, 320.0] else range(count)):
        x = phase + i * step + ((i * 53) % 11 - 5)
        rr = r * (0.85 + 0.3 * ((i * 29) % 10) / 10.0)
        yy = y + ((i * 17) % 7 - 3)
        body.append(rect(x - 1.8, yy, 3.6, trunk_h, trunk))
        body.append(circle(x, yy - rr * 0.4, rr, fill))
        if light:
            body.append(circle(x - rr * 0.35, yy - rr * 0.75, rr * 0.35, light))
    return group(body)


def ground(y_top, y_bottom, width=320):
    """Grass edge and soil from y_top down to y_bottom (y down)."""
    h = y_bottom - y_top
    wide = SPAN != [0.0, 320.0]
    x0, x1 = (SPAN[0], SPAN[1]) if wide else (0, width)
    body = [rect(x0, y_top + 6, x1 - x0, h - 6, "#7a4b2a"), rect(x0, y_top + 6, x1 - x0, 5, "#5e9e3a")]
    tufts = _indices(8, 0, 1) if wide else range(41)
    d = [f"M{fmt(tufts[0] * 8)},{fmt(y_top + 8)}"]
    for i in tufts:
        x = i * 8
        d.append(f"Q{fmt(x + 2)},{fmt(y_top + (i % 3))} {fmt(x + 4)},{fmt(y_top + 8)} "
                 f"Q{fmt(x + 6)},{fmt(y_top + 2 + (i % 2) * 2)} {fmt(x + 8)},{fmt(y_top + 8)}")
    d.append(f"L{fmt(tufts[-1] * 8 + 8 if wide else width)},{fmt(y_top + 12)} L{fmt(tufts[0] * 8)},{fmt(y_top + 12)} Z")
    body.append(path(" ".join(d), fill=LEAF))
    for i in (_indices(20, 9, 1) if wide else range(16)):
        x = 9 + i * 20 + (i * 7) % 9
        y = y_top + 20 + (i * 13) % max(8, int(h - 26))
        if y < y_bottom - 3:
            body.append(ellipse(x, y, 3 + i % 3, 2, "#8f5c36"))
            body.append(ellipse(x - 0.6, y - 0.5, 1.6 + i % 2, 0.9, "#a9714a"))
    return group(body)


def sunbeams(cx, cy, n, length, opacity=0.1):
    # Beyond the design area the rays reach past the window's edges, so that no tip shows.
    if SPAN != [0.0, 320.0]:
        length = max(length, 2400)
    body = []
    for i in range(n):
        a = i * 360.0 / n
        body.append(polygon([(cx, cy), (cx - length * 0.09, cy - length), (cx + length * 0.09, cy - length)],
                            WHITE, opacity=opacity, transform=f"rotate({fmt(a)} {fmt(cx)} {fmt(cy)})"))
    return group(body)


# --- buttons and plates ---------------------------------------------------------------

def round_button(d, face, lip, icon, label=None, label_size=7.5):
    """A round button d units across with a darker lip; `icon` is drawn in a
    box centred at (d / 2, d / 2 - 1) (or higher when there is a label)."""
    r = d / 2.0
    body = [circle(r, r + 1.8, r - 0.6, lip), circle(r, r - 0.2, r - 1.4, face),
            ellipse(r, r * 0.55, r * 0.62, r * 0.28, WHITE, opacity=0.28)]
    body.append(icon)
    if label:
        body.append(text(r, d - 8.5, label, label_size, WHITE, outline=lip, outline_width=1.1, weight=0.35))
    return document(d, d + 2, body)


def label_pill(w, h, face, lip, label, size, icon="", dx=0.0, label_col=WHITE):
    """A pill button whose label is centred dx right of the middle, leaving
    room for an icon at the left."""
    doc = pill(w, h, face, lip, "", size, icon=icon)
    cy = 0.5 + (h - 3.5) / 2 + size * 0.36
    return doc.replace("</svg>", text(w / 2 + dx, cy, label, size, label_col, outline=lip, outline_width=1.6,
                                      weight=0.7) + "</svg>")


def plate(w, h, face=CREAM, rim=WOOD_DARK, radius=10, shadow=True):
    body = []
    if shadow:
        body.append(rect(1, 3, w - 2, h - 3, "#00000040", rx=radius))
    body += [rect(1, 1, w - 2, h - 3, rim, rx=radius), rect(4, 4, w - 8, h - 9, face, rx=max(2, radius - 3))]
    return body


def ribbon(cx, cy, w, label, face=RED, tail=None, size=15, label_col=WHITE, label_dx=0.0):
    """A title ribbon with folded tails (its body is w wide, 26 high); the
    label is centred label_dx right of the middle."""
    tail = tail or "#a8372a"
    x0, x1 = cx - w / 2.0, cx + w / 2.0
    return group([
        path(f"M{fmt(x0 - 14)},{fmt(cy - 7)} L{fmt(x0 + 6)},{fmt(cy - 9)} L{fmt(x0 + 6)},{fmt(cy + 15)} "
             f"L{fmt(x0 - 14)},{fmt(cy + 17)} L{fmt(x0 - 7)},{fmt(cy + 5)} Z", fill=tail),
        path(f"M{fmt(x1 + 14)},{fmt(cy - 7)} L{fmt(x1 - 6)},{fmt(cy - 9)} L{fmt(x1 - 6)},{fmt(cy + 15)} "
             f"L{fmt(x1 + 14)},{fmt(cy + 17)} L{fmt(x1 + 7)},{fmt(cy + 5)} Z", fill=tail),
        rect(x0, cy - 13, w, 26, face, rx=8),
        rect(x0 + 4, cy - 11, w - 8, 6, WHITE, rx=3, opacity=0.22),
        text(cx + label_dx, cy + size * 0.36, label, size, label_col, outline=tail, outline_width=1.4, weight=0.6),
    ])


def tag(cx, cy, w, label, face=ORANGE, size=11, h=20):
    return group([rect(cx - w / 2.0, cy - h / 2.0, w, h, face, rx=h / 2.0),
                  text(cx, cy + size * 0.36, label, size, WHITE, weight=0.45)])


# --- icons (centred at (x, y), about s units across) ---------------------------------

def icon_speaker(x, y, s, col=WHITE, waves=2, mute=False):
    k = s / 20.0
    body = [polygon([(x - 9 * k, y - 3.5 * k), (x - 4 * k, y - 3.5 * k), (x + 2 * k, y - 8.5 * k),
                     (x + 2 * k, y + 8.5 * k), (x - 4 * k, y + 3.5 * k), (x - 9 * k, y + 3.5 * k)], col)]
    for i in range(waves):
        r = (6 + i * 4) * k
        body.append(path(f"M{fmt(x + 2 * k + r * 0.64)},{fmt(y - r * 0.77)} A{fmt(r)},{fmt(r)} 0 0 1 "
                         f"{fmt(x + 2 * k + r * 0.64)},{fmt(y + r * 0.77)}",
                         stroke=col, stroke_width=2.2 * k, stroke_linecap="round"))
    if mute:
        body.append(line(x + 5 * k, y - 5 * k, x + 12 * k, y + 5 * k, col, 2.2 * k))
        body.append(line(x + 12 * k, y - 5 * k, x + 5 * k, y + 5 * k, col, 2.2 * k))
    return group(body)


def icon_book(x, y, s, col=WHITE, ink=LEAF_DARK):
    k = s / 20.0
    return group([
        path(f"M{fmt(x)},{fmt(y - 6 * k)} Q{fmt(x - 5 * k)},{fmt(y - 9 * k)} {fmt(x - 10 * k)},{fmt(y - 7 * k)} "
             f"L{fmt(x - 10 * k)},{fmt(y + 7 * k)} Q{fmt(x - 5 * k)},{fmt(y + 5 * k)} {fmt(x)},{fmt(y + 8 * k)} Z", fill=col),
        path(f"M{fmt(x)},{fmt(y - 6 * k)} Q{fmt(x + 5 * k)},{fmt(y - 9 * k)} {fmt(x + 10 * k)},{fmt(y - 7 * k)} "
             f"L{fmt(x + 10 * k)},{fmt(y + 7 * k)} Q{fmt(x + 5 * k)},{fmt(y + 5 * k)} {fmt(x)},{fmt(y + 8 * k)} Z", fill=col),
        text(x + 5 * k, y + 3.5 * k, "?", 10 * k, ink, font="Comfortaa", weight=0.3 * k),
        line(x - 7.5 * k, y - 2.5 * k, x - 2.5 * k, y - 1.5 * k, ink, 1.1 * k),
        line(x - 7.5 * k, y + 1.0 * k, x - 2.5 * k, y + 2.0 * k, ink, 1.1 * k),
    ])


def icon_star(x, y, s, col=WHITE):
    return star(x, y, s * 0.5, s * 0.22, col)


def icon_share(x, y, s, col=WHITE):
    k = s / 20.0
    a, b, c = (x + 6 * k, y - 6 * k), (x - 6 * k, y), (x + 6 * k, y + 6 * k)
    return group([line(a[0], a[1], b[0], b[1], col, 2.2 * k), line(b[0], b[1], c[0], c[1], col, 2.2 * k),
                  circle(a[0], a[1], 3.4 * k, col), circle(b[0], b[1], 3.4 * k, col), circle(c[0], c[1], 3.4 * k, col)])


def icon_crown(x, y, s, col=YELLOW, rim=ORANGE_DARK):
    k = s / 20.0
    pts = [(x - 10 * k, y + 6 * k), (x - 10 * k, y - 5 * k), (x - 5 * k, y), (x, y - 9 * k), (x + 5 * k, y),
           (x + 10 * k, y - 5 * k), (x + 10 * k, y + 6 * k)]
    return group([polygon(pts, col, stroke=rim, stroke_width=1.3 * k, stroke_linejoin="round"),
                  circle(x, y - 9 * k, 1.8 * k, col, stroke=rim, stroke_width=1 * k),
                  circle(x - 10 * k, y - 5 * k, 1.6 * k, col, stroke=rim, stroke_width=1 * k),
                  circle(x + 10 * k, y - 5 * k, 1.6 * k, col, stroke=rim, stroke_width=1 * k),
                  rect(x - 10 * k, y + 2.5 * k, 20 * k, 3.5 * k, rim, opacity=0.35)])


def icon_play(x, y, s, col=WHITE):
    k = s / 20.0
    return polygon([(x - 5 * k, y - 8 * k), (x + 8 * k, y), (x - 5 * k, y + 8 * k)], col,
                   stroke=col, stroke_width=2 * k, stroke_linejoin="round")


def icon_flag(x, y, s, pole=INK, cloth=RED):
    k = s / 20.0
    return group([line(x - 6 * k, y - 9 * k, x - 6 * k, y + 9 * k, pole, 1.8 * k),
                  polygon([(x - 6 * k, y - 9 * k), (x + 8 * k, y - 5 * k), (x - 6 * k, y - 1 * k)], cloth)])


def icon_close(x, y, s, col=WHITE):
    k = s / 20.0
    return group([line(x - 6 * k, y - 6 * k, x + 6 * k, y + 6 * k, col, 3.2 * k),
                  line(x + 6 * k, y - 6 * k, x - 6 * k, y + 6 * k, col, 3.2 * k)])


def icon_arrow(x, y, s, direction, col=WHITE):
    """A fat triangle pointing left (-1) or right (+1)."""
    k = s / 20.0 * direction
    return polygon([(x - 5 * k, y - 8 * abs(k)), (x + 7 * k, y), (x - 5 * k, y + 8 * abs(k))], col,
                   stroke=col, stroke_width=2.4 * abs(k), stroke_linejoin="round")


def icon_shield(x, y, s, col=WHITE, ink=BLUE_DARK):
    k = s / 20.0
    return group([path(f"M{fmt(x)},{fmt(y - 9 * k)} L{fmt(x + 8 * k)},{fmt(y - 6 * k)} "
                       f"Q{fmt(x + 8 * k)},{fmt(y + 5 * k)} {fmt(x)},{fmt(y + 9 * k)} "
                       f"Q{fmt(x - 8 * k)},{fmt(y + 5 * k)} {fmt(x - 8 * k)},{fmt(y - 6 * k)} Z", fill=col),
                  path(f"M{fmt(x - 3.6 * k)},{fmt(y)} L{fmt(x - 0.8 * k)},{fmt(y + 3 * k)} L{fmt(x + 4 * k)},{fmt(y - 3 * k)}",
                       stroke=ink, stroke_width=2 * k, stroke_linecap="round", stroke_linejoin="round")])


def icon_bubble(x, y, s, col=WHITE, ink=BLUE):
    """Speech bubble with three dots: short posts."""
    k = s / 20.0
    return group([ellipse(x, y - 1 * k, 9.5 * k, 7.5 * k, col),
                  polygon([(x - 5 * k, y + 4 * k), (x - 8 * k, y + 9.5 * k), (x - 0.5 * k, y + 5.5 * k)], col),
                  circle(x - 4.2 * k, y - 1 * k, 1.5 * k, ink), circle(x, y - 1 * k, 1.5 * k, ink),
                  circle(x + 4.2 * k, y - 1 * k, 1.5 * k, ink)])


def icon_camera(x, y, s, col=WHITE, ink="#b24f8a"):
    k = s / 20.0
    return group([rect(x - 9 * k, y - 6 * k, 18 * k, 14 * k, col, rx=3.5 * k),
                  rect(x - 4 * k, y - 9 * k, 8 * k, 4 * k, col, rx=1.5 * k),
                  circle(x, y + 1 * k, 4.6 * k, ink), circle(x, y + 1 * k, 2.6 * k, col),
                  circle(x + 5.8 * k, y - 3 * k, 1.1 * k, ink)])


def icon_friends(x, y, s, col=WHITE):
    k = s / 20.0
    return group([circle(x - 4 * k, y - 4 * k, 3.6 * k, col), circle(x + 4.5 * k, y - 3 * k, 3.0 * k, col, opacity=0.85),
                  path(f"M{fmt(x - 11 * k)},{fmt(y + 8 * k)} Q{fmt(x - 11 * k)},{fmt(y)} {fmt(x - 4 * k)},{fmt(y)} "
                       f"Q{fmt(x + 3 * k)},{fmt(y)} {fmt(x + 3 * k)},{fmt(y + 8 * k)} Z", fill=col),
                  path(f"M{fmt(x + 4 * k)},{fmt(y + 8 * k)} Q{fmt(x + 4 * k)},{fmt(y + 1 * k)} {fmt(x + 5 * k)},{fmt(y + 1 * k)} "
                       f"Q{fmt(x + 11 * k)},{fmt(y + 1 * k)} {fmt(x + 11 * k)},{fmt(y + 8 * k)} Z", fill=col, opacity=0.85)])


def icon_house(x, y, s, col=WHITE):
    k = s / 20.0
    return group([polygon([(x - 10 * k, y - 1 * k), (x, y - 9 * k), (x + 10 * k, y - 1 * k)], col,
                          stroke=col, stroke_width=1.5 * k, stroke_linejoin="round"),
                  rect(x - 7 * k, y - 2 * k, 14 * k, 10 * k, col),
                  rect(x - 2 * k, y + 2 * k, 4 * k, 6 * k, "#00000030")])


def icon_apps(x, y, s, col=WHITE):
    k = s / 20.0
    body = []
    for r in range(2):
        for c in range(2):
            body.append(rect(x - 8.5 * k + c * 9.5 * k, y - 8.5 * k + r * 9.5 * k, 7.5 * k, 7.5 * k, col, rx=2 * k))
    return group(body)


def icon_list(x, y, s, col=WHITE):
    k = s / 20.0
    body = []
    for i in range(3):
        yy = y - 6 * k + i * 6 * k
        body.append(circle(x - 8 * k, yy, 1.6 * k, col))
        body.append(line(x - 4 * k, yy, x + 9 * k, yy, col, 2.2 * k))
    return group(body)


def icon_menu(x, y, s, col=WHITE):
    k = s / 20.0
    return group([line(x - 8 * k, y - 6 * k, x + 8 * k, y - 6 * k, col, 2.6 * k),
                  line(x - 8 * k, y, x + 8 * k, y, col, 2.6 * k),
                  line(x - 8 * k, y + 6 * k, x + 8 * k, y + 6 * k, col, 2.6 * k)])


def hanging_dots(x, y, n, r, col, gap):
    return "".join(circle(x + i * gap, y, r, col) for i in range(n))


# --- the menu frames of the common atlas -----------------------------------------------

def loading_panel():
    """Behind a task's status line (304 x 56). Shown with a vertical scale of
    1.3, so it carries no text or round details of its own: the status line is
    drawn over its middle, the dots of the progress line at x = 250 in its
    lower part."""
    w, h = 304, 56
    body = [rect(2, 4, w - 4, h - 5, "#00000040", rx=12), rect(2, 2, w - 4, h - 5, ORANGE, rx=12),
            rect(6, 6, w - 12, h - 13, CREAM, rx=9), rect(12, 8, w - 24, 5, WHITE, rx=2.5, opacity=0.6)]
    return document(w, h, body)


def back_button():
    return pill(140, 46, GREY, GREY_DARK, "もどる", 17, outline=GREY_DARK,
                icon=icon_arrow(24, 21, 16, -1))


def menu_common_frames():
    """Frames every menu screen finds in Image/common/common1@2x."""
    import art_ranking

    f = {"bg_loading.png": loading_panel(), "btn_back.png": back_button()}
    f.update(art_ranking.ranking_backdrop())
    return f
