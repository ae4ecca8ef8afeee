"""Scrolling backgrounds: the forest by day and by night.

Each picture is 256 units wide and repeats left to right: every shape that
crosses an edge is drawn again one period away, so the right edge continues
into the left one. The game shows them at scale 1.25 in two copies, and as
many more as a wide window needs beyond the design area. The sun (the moon at
night) is a picture of its own, of the sky's size: it does not drift with the
sky, so that it is never seen twice.
"""

import random

from svg import circle, document, ellipse, fmt, linear, path, rect

PERIOD = 256


def _wrapped(shape_at, x, *args, **kw):
    """The shape at x and at x -/+ one period."""
    return "".join(shape_at(x + dx, *args, **kw) for dx in (-PERIOD, 0, PERIOD))


def _hills(y_base, height, bumps, fill, h, seed):
    """A closed band of round hills from y_base - height down to h."""
    rnd = random.Random(seed)
    step = PERIOD / bumps
    tops = [y_base - height * (0.6 + 0.4 * rnd.random()) for _ in range(bumps)]
    d = [f"M{fmt(-PERIOD)},{fmt(h)}"]
    for rep in (-1, 0, 1):
        for i in range(bumps):
            x0 = rep * PERIOD + i * step
            d.append(f"L{fmt(x0)},{fmt(y_base)} Q{fmt(x0 + step / 2)},{fmt(2 * tops[i] - y_base)} "
                     f"{fmt(x0 + step)},{fmt(y_base)}")
    d.append(f"L{fmt(2 * PERIOD)},{fmt(h)} Z")
    return path(" ".join(d), fill=fill)


def _round_trees(y, count, r, fill, light, trunk, seed, trunk_h=14):
    rnd = random.Random(seed)
    out = []
    step = PERIOD / count
    for i in range(count):
        x = i * step + rnd.uniform(-step * 0.2, step * 0.2)
        rr = r * rnd.uniform(0.8, 1.15)
        yy = y + rnd.uniform(-4, 4)
        out.append(_wrapped(lambda cx: rect(cx - 1.6, yy, 3.2, trunk_h, trunk), x))
        out.append(_wrapped(lambda cx: circle(cx, yy - rr * 0.4, rr, fill), x))
        if light:
            out.append(_wrapped(lambda cx: circle(cx - rr * 0.35, yy - rr * 0.75, rr * 0.35, light), x))
    return "".join(out)


def _cloud(cx, cy, s, fill):
    return (ellipse(cx, cy, 16 * s, 7 * s, fill) + circle(cx - 6 * s, cy - 4 * s, 7 * s, fill)
            + circle(cx + 4 * s, cy - 6 * s, 9 * s, fill))


def day_sky():
    w, h = PERIOD, 300
    defs = linear("sky", 0, 0, 0, h, [(0, "#78c6e4"), (0.6, "#bfe4ea"), (1, "#fff0c8")])
    body = [rect(0, 0, w, h, "url(#sky)")]
    for x, y, s in ((40, 60, 1.2), (120, 120, 0.8), (230, 40, 1.0), (80, 190, 0.9), (250, 170, 0.7)):
        body.append(_wrapped(_cloud, x, y, s, "#fffaf0"))
    return document(w, h, body, defs)


def day_sun():
    """The sun of the day sky, alone on a picture of the sky's size: it stands still
    while the sky drifts, so that it is seen once however wide the window."""
    return document(PERIOD, 300, [circle(186, 92, 30, "#fff3c0", opacity=0.5), circle(186, 92, 19, "#ffd86b")])


def day_ground():
    """Far hills and woods; the platforms stand in front at y = 141.6."""
    w, h = PERIOD, 280
    body = [_hills(70, 30, 4, "#b9dc8e", h, 1),
            _round_trees(78, 9, 11, "#9ccd6a", "#b4dc84", "#8a6a44", 2),
            _hills(110, 20, 5, "#86bf5a", h, 3),
            _round_trees(118, 8, 15, "#6aa84a", "#84bf5e", "#7a5634", 4, trunk_h=24),
            rect(0, 140, w, h - 140, "#4f8a3c"),
            _round_trees(150, 7, 17, "#578f3e", None, "#6a4a2c", 5, trunk_h=30)]
    body.append(rect(0, 170, w, h - 170, "#3f7431"))
    rnd = random.Random(6)
    for i in range(18):
        x, y = rnd.uniform(0, w), rnd.uniform(180, 270)
        body.append(_wrapped(lambda cx: ellipse(cx, y, 5, 2.2, "#4f8a3c"), x))
    return document(w, h, body)


def night_sky():
    w, h = PERIOD, 460
    defs = linear("nsky", 0, 0, 0, h, [(0, "#141a44"), (0.55, "#2e2a66"), (0.85, "#5a3f7a"), (1, "#8a5a7e")])
    body = [rect(0, 0, w, h, "url(#nsky)")]
    rnd = random.Random(11)
    for i in range(70):
        x, y, r = rnd.uniform(0, w), rnd.uniform(4, 330), rnd.choice((0.5, 0.7, 0.9, 1.2))
        body.append(_wrapped(lambda cx: circle(cx, y, r, "#fff6d0", opacity=0.9), x))
    # far mountains behind the woods
    body.append(_hills(380, 50, 3, "#3a3a70", h, 12))
    body.append(_hills(405, 30, 5, "#2e3564", h, 13))
    return document(w, h, body, defs)


def night_moon():
    """The moon of the night sky, alone on a picture of the sky's size (see day_sun)."""
    return document(PERIOD, 460, [circle(70, 110, 34, "#fff2c0", opacity=0.15), circle(70, 110, 22, "#fff0c0"),
                                  circle(76, 104, 4, "#ecdca8"), circle(63, 116, 3, "#ecdca8")])


def night_ground():
    """Woods at night with fireflies; the platforms' tops are at y = 26."""
    w, h = PERIOD, 200
    body = [_round_trees(28, 8, 15, "#253565", None, "#1d2748", 21, trunk_h=30),
            rect(0, 40, w, h - 40, "#1f2b52"),
            _round_trees(52, 7, 16, "#1b2548", None, "#151c38", 22, trunk_h=30),
            rect(0, 70, w, h - 70, "#18203f")]
    rnd = random.Random(23)
    for i in range(16):
        x, y = rnd.uniform(0, w), rnd.uniform(6, 120)
        body.append(_wrapped(lambda cx: circle(cx, y, 2.6, "#ffe07a", opacity=0.25), x))
        body.append(_wrapped(lambda cx: circle(cx, y, 1.0, "#fff2a8"), x))
    return document(w, h, body)


def bg_game1_frames():
    return {"bg_game_0.png": day_sky(), "bg_game_1.png": day_ground(), "bg_game_sun.png": day_sun()}


def bg_game2_frames():
    return {"bg_game_night_0.png": night_sky(), "bg_game_night_1.png": night_ground(),
            "bg_game_night_sun.png": night_moon()}
