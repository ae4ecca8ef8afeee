"""The four backgrounds of the challenge mode (spring, summer, evening,
winter), one atlas each: Image/bg_game/bg_game3@2x ... bg_game6@2x with the
sky, the ground and the footer of the season.

Skies and grounds are 256 units wide, repeat left to right and are shown at
scale 1.25 in two copies, like the day and night pictures. Each season places
them at its own height (centre y from the top of the 640 layout); the
platforms' tops are at y = 469 from the top, so in a ground picture of height
h centred at c they lie at (469 - c) / 1.25 + h / 2. Every sky reaches from
at least 18 units above the top of a 640-high window down past the first
opaque row of its ground, and every ground is opaque from there down past
the footer's solid part (y = 582); check_play.py checks both.
"""

import random

from art_bg import PERIOD, _cloud, _hills, _round_trees, _wrapped
from palette import WHITE, YELLOW
from svg import circle, document, ellipse, fmt, line, linear, path, polygon, rect

# season -> (sky height, sky centre, ground height, ground centre) in units
GEOMETRY = {
    "spring": (360, 148.5, 240, 453.0),
    "summer": (300, 103.0, 300, 407.0),
    "evening": (420, 244.0, 160, 506.5),
    "winter": (380, 160.0, 240, 461.0),
}


def sky_y(season, t):
    """y inside the sky picture of the row shown at y = t from the top of the
    640 layout (the play screen keeps t below 204 clear of the head-up
    display on the ordinary window)."""
    sh, sc, _gh, _gc = GEOMETRY[season]
    return (t - (sc - sh * 0.625)) / 1.25


def platform_line(season):
    """y inside the ground picture where the platforms' tops are."""
    _sh, _sc, gh, gc = GEOMETRY[season]
    return (469.0 - gc) / 1.25 + gh / 2.0


def _stars_of_snow(rnd, n, y0, y1, fill, rmin=0.8, rmax=1.8, opacity=0.9):
    out = []
    for _ in range(n):
        x, y, r = rnd.uniform(0, PERIOD), rnd.uniform(y0, y1), rnd.uniform(rmin, rmax)
        out.append(_wrapped(lambda cx: circle(cx, y, r, fill, opacity=opacity), x))
    return "".join(out)


def _mountains(base, peaks, fill, snow, h):
    """Pointed mountains standing on y = base: peaks (x, height, half width),
    each with a snow cap over its upper third; the band below base is filled."""
    out = [rect(0, base - 0.5, PERIOD, h - base + 0.5, fill)]
    for x, height, half in peaks:
        top = base - height

        def mountain(cx, top=top, half=half, height=height):
            k = 0.36
            cap = [(cx - half * k, top + height * k), (cx - half * k * 0.45, top + height * k * 0.8),
                   (cx, top + height * k * 1.05), (cx + half * k * 0.5, top + height * k * 0.78),
                   (cx + half * k, top + height * k), (cx, top)]
            return (polygon([(cx - half, base), (cx, top), (cx + half, base)], fill)
                    + polygon([(cx, top), (cx + half, base), (cx + half * 0.55, base)], "#8ea4c4")
                    + polygon(cap, snow))

        out.append(_wrapped(mountain, x))
    return "".join(out)


def _blossom_trees(y, count, r, trunk_h, seed, pinks):
    rnd = random.Random(seed)
    out = []
    step = PERIOD / count
    for i in range(count):
        x = i * step + rnd.uniform(-step * 0.2, step * 0.2)
        rr = r * rnd.uniform(0.85, 1.15)
        yy = y + rnd.uniform(-3, 3)
        out.append(_wrapped(lambda cx: rect(cx - 1.8, yy, 3.6, trunk_h, "#8a5a44"), x))
        out.append(_wrapped(lambda cx: circle(cx, yy - rr * 0.4, rr, pinks[0]), x))
        out.append(_wrapped(lambda cx: circle(cx - rr * 0.55, yy - rr * 0.1, rr * 0.6, pinks[0]), x))
        out.append(_wrapped(lambda cx: circle(cx + rr * 0.55, yy - rr * 0.15, rr * 0.6, pinks[0]), x))
        out.append(_wrapped(lambda cx: circle(cx - rr * 0.3, yy - rr * 0.75, rr * 0.38, pinks[1]), x))
    return "".join(out)


def _pines(y, count, size, fill, snow, trunk, seed):
    """Pine trees standing at y (the base of their crown)."""
    rnd = random.Random(seed)
    out = []
    step = PERIOD / count
    for i in range(count):
        x = i * step + rnd.uniform(-step * 0.25, step * 0.25)
        s = size * rnd.uniform(0.8, 1.2)
        yy = y + rnd.uniform(-3, 3)

        def pine(cx, s=s, yy=yy):
            parts = [rect(cx - s * 0.09, yy, s * 0.18, s * 0.35, trunk)]
            for k in range(3):
                top = yy - s * (0.45 + 0.33 * k)
                half = s * (0.5 - 0.12 * k)
                parts.append(polygon([(cx - half, top + s * 0.45), (cx, top), (cx + half, top + s * 0.45)], fill))
                if snow:
                    parts.append(polygon([(cx - half * 0.42, top + s * 0.19), (cx, top), (cx + half * 0.42, top + s * 0.19)],
                                         snow))
            return "".join(parts)

        out.append(_wrapped(pine, x))
    return "".join(out)


# --- spring ----------------------------------------------------------------------

def spring_sky():
    w, h = PERIOD, GEOMETRY["spring"][0]
    defs = linear("ssky", 0, 0, 0, h, [(0, "#8fcdf0"), (0.65, "#cfeaf4"), (1, "#fff3e0")])
    body = [rect(0, 0, w, h, "url(#ssky)")]
    for x, t, s in ((150, 100, 1.1), (200, 225, 0.9), (20, 290, 0.8), (110, 320, 0.7), (240, 300, 0.6)):
        body.append(_wrapped(_cloud, x, sky_y("spring", t), s, "#fffaf4"))
    rnd = random.Random(31)
    for _ in range(18):  # drifting petals
        x, y = rnd.uniform(0, w), rnd.uniform(sky_y("spring", 60), h - 4)
        body.append(_wrapped(lambda cx: ellipse(cx, y, 1.8, 1.1, "#f7b6c8", transform=f"rotate(30 {fmt(cx)} {fmt(y)})"), x))
    return document(w, h, body, defs)


def spring_ground():
    w, h = PERIOD, GEOMETRY["spring"][2]
    top = platform_line("spring")  # 132.8
    body = [_hills(40, 28, 4, "#c4e3a0", h, 41),
            _blossom_trees(52, 8, 10, 12, 42, ("#f9cfdc", "#fde6ee")),
            _hills(78, 20, 5, "#9fd070", h, 43),
            _blossom_trees(92, 7, 14, 20, 44, ("#f4a9c0", "#fbd3df")),
            rect(0, top - 10, w, h - top + 10, "#6fae4a"),
            _round_trees(top, 7, 15, "#5e9e40", "#77b656", "#6a4a2c", 45, trunk_h=30),
            rect(0, top + 28, w, h - top - 28, "#538f3a")]
    rnd = random.Random(46)
    for _ in range(16):
        x, y = rnd.uniform(0, w), rnd.uniform(top + 36, h - 6)
        body.append(_wrapped(lambda cx: circle(cx, y, 1.6, "#fbd3df"), x))
        body.append(_wrapped(lambda cx: circle(cx, y, 0.6, YELLOW), x))
    return document(w, h, body)


# --- summer ----------------------------------------------------------------------

def summer_sky():
    w, h = PERIOD, GEOMETRY["summer"][0]
    defs = linear("usky", 0, 0, 0, h, [(0, "#2f9ae0"), (0.7, "#7fcdf4"), (1, "#c8ecfa")])
    body = [rect(0, 0, w, h, "url(#usky)")]
    # towering summer clouds above the sea
    for x, t, s in ((90, 250, 1.6), (170, 262, 1.2), (240, 245, 1.0)):
        y = sky_y("summer", t)
        body.append(_wrapped(_cloud, x, y, s, WHITE))
        body.append(_wrapped(lambda cx: circle(cx + 2 * s, y - 14 * s, 10 * s, WHITE), x))
    for x, t, s in ((120, 40, 0.8), (200, 120, 0.7)):
        body.append(_wrapped(_cloud, x, sky_y("summer", t), s, "#f4fbff"))
    return document(w, h, body, defs)


def summer_ground():
    """The sea on the horizon, a beach, green hills with sunflowers."""
    w, h = PERIOD, GEOMETRY["summer"][2]
    top = platform_line("summer")  # 199.6
    body = [rect(0, 40, w, 92, "#3aa0d8"), rect(0, 40, w, 3, "#7fcdf4")]
    rnd = random.Random(51)
    for _ in range(18):
        x, y = rnd.uniform(0, w), rnd.uniform(48, 112)
        body.append(_wrapped(lambda cx: line(cx - 4, y, cx + 4, y, "#bfe8fa", 1.1, opacity=0.8), x))
    body.append(_wrapped(lambda cx: path(f"M{fmt(cx - 6)},60 L{fmt(cx + 6)},60 L{fmt(cx + 3)},64 L{fmt(cx - 4)},64 Z",
                                         fill=WHITE), 180))
    body.append(_wrapped(lambda cx: polygon([(cx, 47), (cx, 59), (cx + 7, 59)], "#fff8ea"), 180))
    body += [_hills(126, 10, 6, "#f4dca0", h, 52),
             _hills(150, 24, 4, "#7cc04c", h, 53),
             _round_trees(158, 8, 13, "#4fa23a", "#6cbf4c", "#7a5634", 54, trunk_h=22),
             rect(0, top - 12, w, h - top + 12, "#48a036")]
    rnd = random.Random(55)
    for i in range(10):  # sunflowers along the front
        x = i * PERIOD / 10 + rnd.uniform(-6, 6)
        y = top - 4 + rnd.uniform(-3, 3)
        body.append(_wrapped(lambda cx: line(cx, y, cx, y + 18, "#3f7f2a", 1.6), x))
        body.append(_wrapped(lambda cx: circle(cx, y, 5.2, YELLOW), x))
        body.append(_wrapped(lambda cx: circle(cx, y, 2.4, "#8a5228"), x))
    body.append(rect(0, top + 24, w, h - top - 24, "#3d8a2e"))
    rnd = random.Random(56)
    for _ in range(16):
        x, y = rnd.uniform(0, w), rnd.uniform(top + 32, h - 6)
        body.append(_wrapped(lambda cx: ellipse(cx, y, 5, 2.2, "#48a036"), x))
    return document(w, h, body)


# --- evening ---------------------------------------------------------------------

def evening_sky():
    w, h = PERIOD, GEOMETRY["evening"][0]
    defs = linear("esky", 0, 0, 0, h, [(0, "#3a2f6e"), (0.35, "#8a4f8a"), (0.7, "#f07a4c"), (1, "#ffc46a")])
    body = [rect(0, 0, w, h, "url(#esky)")]
    rnd = random.Random(61)
    body.append(_stars_of_snow(rnd, 18, 6, 110, "#fff6d0", 0.5, 1.0, 0.8))
    for x, y, s in ((60, 250, 1.3), (220, 280, 1.0), (120, 190, 0.8)):
        body.append(_wrapped(_cloud, x, y, s, "#f6a07a"))
        body.append(_wrapped(_cloud, x + 2, y + 3, s * 0.8, "#c8607a"))
    return document(w, h, body, defs)


def evening_ground():
    """Hills and woods against the setting sun; low, the sky fills the screen."""
    w, h = PERIOD, GEOMETRY["evening"][2]
    top = platform_line("evening")  # 50
    body = [_hills(18, 16, 4, "#8a4a5e", h, 62),
            _round_trees(22, 8, 9, "#6e3a52", None, "#5a2e42", 63, trunk_h=12),
            rect(0, top - 14, w, h - top + 14, "#5a3048"),
            _round_trees(top, 7, 14, "#4a2a40", None, "#3a2034", 64, trunk_h=28),
            rect(0, top + 26, w, h - top - 26, "#3e2438")]
    rnd = random.Random(65)
    for _ in range(12):
        x, y = rnd.uniform(0, w), rnd.uniform(top + 10, h - 8)
        body.append(_wrapped(lambda cx: circle(cx, y, 2.4, "#ffb060", opacity=0.25), x))
        body.append(_wrapped(lambda cx: circle(cx, y, 0.9, "#ffd890"), x))
    return document(w, h, body)


def season_sun(season):
    """The season's sun alone on a picture of its sky's size (none in winter): it
    stands still while the sky drifts, so that it is seen once however wide the window."""
    h = GEOMETRY[season][0]
    if season == "spring":
        y = sky_y("spring", 240)
        body = [circle(60, y, 26, "#fff6d0", opacity=0.5), circle(60, y, 16, "#ffe08a")]
    elif season == "summer":
        y = sky_y("summer", 170)
        body = [circle(30, y, 34, "#fff6c0", opacity=0.35), circle(30, y, 20, "#fff2a0")]
    elif season == "evening":
        body = [circle(170, 340, 48, "#ffd890", opacity=0.35), circle(170, 340, 30, "#ffe2a0")]
    else:
        return None
    return document(PERIOD, h, body)


# --- winter ----------------------------------------------------------------------

def winter_sky():
    w, h = PERIOD, GEOMETRY["winter"][0]
    defs = linear("wsky", 0, 0, 0, h, [(0, "#7e9cc4"), (0.6, "#b8cce4"), (1, "#e8f0f8")])
    body = [rect(0, 0, w, h, "url(#wsky)")]
    for x, t, s in ((50, 60, 1.2), (180, 230, 1.0), (100, 290, 0.8), (240, 300, 0.7)):
        body.append(_wrapped(_cloud, x, sky_y("winter", t), s, "#eef3fa"))
    rnd = random.Random(71)
    body.append(_stars_of_snow(rnd, 70, 4, h - 4, WHITE, 0.7, 1.8, 0.9))
    return document(w, h, body, defs)


def winter_ground():
    """Snowy mountains, snow-capped pines and a snow field."""
    w, h = PERIOD, GEOMETRY["winter"][2]
    top = platform_line("winter")  # 126.4
    body = [_mountains(64, ((40, 52, 46), (128, 60, 38), (210, 54, 44)), "#9fb4d2", "#f4f8fc", h),
            _hills(82, 18, 5, "#dce6f2", h, 74),
            _pines(86, 9, 22, "#5f8a8a", "#f4f8fc", "#6a5040", 75),
            rect(0, top - 12, w, h - top + 12, "#e6eef8"),
            _pines(top + 2, 7, 30, "#4a7474", WHITE, "#5a4030", 76),
            rect(0, top + 26, w, h - top - 26, "#d2deec")]
    rnd = random.Random(77)
    for _ in range(16):
        x, y = rnd.uniform(0, w), rnd.uniform(top + 34, h - 6)
        body.append(_wrapped(lambda cx: ellipse(cx, y, 6, 1.8, "#c0cfe2"), x))
    return document(w, h, body)


# --- footers (320 x 68, like footer.png) -----------------------------------------------

def _footer(grass, grass_dark, soil, pebble, pebble_light, blossoms):
    w, h = 320, 68
    body = [rect(0, 8, w, h - 8, soil), rect(0, 8, w, 5, grass_dark)]
    d = ["M0,10"]
    for i in range(41):
        x = i * 8
        d.append(f"Q{fmt(x + 2)},{fmt(1 + (i % 3))} {fmt(x + 4)},10 Q{fmt(x + 6)},{fmt(4 + (i % 2) * 2)} {fmt(x + 8)},10")
    d.append(f"L{w},14 L0,14 Z")
    body.append(path(" ".join(d), fill=grass))
    for i in range(14):
        x = 11 + i * 23 + (i * 7) % 9
        y = 24 + (i * 13) % 36
        body.append(ellipse(x, y, 3 + i % 3, 2, pebble))
        body.append(ellipse(x - 0.6, y - 0.5, 1.6 + i % 2, 0.9, pebble_light))
    body += blossoms
    return document(w, h, body)


def spring_footer():
    flowers = []
    for i, x in enumerate((18, 64, 118, 170, 226, 268, 305)):
        col = ("#f7a1b6", WHITE, "#f9cfdc")[i % 3]
        for k in range(5):
            import math

            a = math.radians(k * 72 - 90)
            flowers.append(circle(x + 2.2 * math.cos(a), 6 + 2.2 * math.sin(a), 1.6, col))
        flowers.append(circle(x, 6, 1.0, YELLOW))
    return _footer("#7cc44c", "#5e9e3a", "#7a4b2a", "#8f5c36", "#a9714a", flowers)


def summer_footer():
    flowers = []
    for x in (30, 110, 200, 280):
        flowers += [line(x, 11, x, 4, "#3f7f2a", 1.2), circle(x, 3.5, 3, YELLOW), circle(x, 3.5, 1.3, "#8a5228")]
    return _footer("#58b23a", "#3f8f2a", "#8a5a30", "#a06a40", "#bd8654", flowers)


def evening_footer():
    lights = []
    for x, y in ((40, 22), (150, 30), (250, 20), (96, 44), (300, 40)):
        lights += [circle(x, y, 2.6, "#ffb060", opacity=0.25), circle(x, y, 0.9, "#ffd890")]
    return _footer("#6a7a3a", "#4e5e2c", "#5a3428", "#6e4232", "#845240", lights)


def winter_footer():
    w = 320
    snow = ["M0,12"]
    for i in range(20):
        x = i * 16
        snow.append(f"Q{fmt(x + 8)},{fmt(2 + (i % 3))} {fmt(x + 16)},12")
    snow.append(f"L{w},18 L0,18 Z")
    drift = [path(" ".join(snow), fill=WHITE), rect(0, 14, w, 4, "#dce6f2")]
    return _footer("#e6eef8", "#c8d6e8", "#6e5a4a", "#84705e", "#9a8674", drift)


SEASONS = ("spring", "summer", "evening", "winter")
PICTURES = {
    "spring": (spring_sky, spring_ground, spring_footer),
    "summer": (summer_sky, summer_ground, summer_footer),
    "evening": (evening_sky, evening_ground, evening_footer),
    "winter": (winter_sky, winter_ground, winter_footer),
}


def season_frames(season):
    """Frames of the season's atlas: bg_game_<season>_0 (sky), _1 (ground),
    footer_<season>, and bg_game_<season>_sun but in winter."""
    sky, ground, footer = PICTURES[season]
    frames = {f"bg_game_{season}_0.png": sky(), f"bg_game_{season}_1.png": ground(),
              f"footer_{season}.png": footer()}
    sun = season_sun(season)
    if sun:
        frames[f"bg_game_{season}_sun.png"] = sun
    return frames


def atlas_base(season):
    """bg_game3@2x ... bg_game6@2x for seasons 0 ... 3."""
    return f"bg_game{SEASONS.index(season) + 3}@2x"
