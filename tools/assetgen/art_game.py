"""Pictures of the play screens: trees, the stick, the header, footer and
buttons, the start sign and the new-record celebration (the Lv99 signs are
in art_lv99.py, the challenge pictures in art_challenge.py).

Every function returns an SVG document in design units.
"""

import json
import os

from palette import (CREAM, INK, LEAF, LEAF_DARK, LEAF_LIGHT, ORANGE, ORANGE_DARK, RED, RED_DARK, WHITE, WOOD,
                     WOOD_DARK, WOOD_LIGHT, YELLOW)
from svg import circle, document, ellipse, fmt, group, line, path, polygon, rect, sparkle, text

HERE = os.path.dirname(os.path.abspath(__file__))
WIDTHS_FILE = os.path.join(HERE, "..", "..", "assets", "tree_widths.json")


def tree_table():
    with open(WIDTHS_FILE, encoding="utf-8") as fh:
        return json.load(fh)


# --- trees -----------------------------------------------------------------

def _cap_edge(w, y, depth, fill, step=7.0):
    """Scalloped lower edge of the moss cap, from x = w to x = 0."""
    n = max(2, round(w / step))
    s = w / n
    d = [f"L{fmt(w)},{fmt(y)}"]
    for i in range(n, 0, -1):
        x1 = (i - 1) * s
        d.append(f"Q{fmt(x1 + s / 2)},{fmt(y + depth * (1.6 if i % 2 else 1.0))} {fmt(x1)},{fmt(y)}")
    return d


def tree(w, h=171.0, top_extra=0.0, goal=False):
    """A platform tree w wide whose top is the walkable edge: a straight
    trunk with a moss cap. `top_extra` leaves room above it (the goal flag)."""
    e = top_extra
    body = []
    # trunk, filling the whole width
    body.append(rect(0, e + 6, w, h - 6, WOOD))
    body.append(rect(0, e + 6, max(2.0, w * 0.18), h - 6, WOOD_LIGHT))
    body.append(rect(w - max(1.5, w * 0.12), e + 6, max(1.5, w * 0.12), h - 6, WOOD_DARK))
    # bark grooves at a fixed rhythm, so wider trees get more
    k = 0
    x = 7.0
    while x < w - 4:
        y0 = e + 22 + (k * 37) % 50
        body.append(line(x, y0, x, min(e + h, y0 + 60 + (k * 23) % 40), WOOD_DARK, 1.2, opacity=0.7))
        y1 = y0 + 95
        if y1 < e + h - 5:
            body.append(line(x + 2, y1, x + 2, min(e + h, y1 + 40), WOOD_DARK, 1.2, opacity=0.7))
        x += 9.0
        k += 1
    if w >= 30:
        body.append(ellipse(w * 0.55, e + 70, 3.2, 4.2, WOOD_DARK))
        body.append(ellipse(w * 0.55, e + 70.8, 2.0, 2.8, "#5e3518"))
    # moss cap with a flat top: the walkable edge
    cap_col = "#e86a8a" if goal else LEAF
    cap_light = "#f7a1b6" if goal else LEAF_LIGHT
    d = [f"M0,{fmt(e)} L{fmt(w)},{fmt(e)}"] + _cap_edge(w, e + 8, 4.5, cap_col) + ["Z"]
    body.append(path(" ".join(d), fill=cap_col))
    body.append(rect(0, e, w, 2.2, cap_light))
    if goal:
        body += [circle(x0, e + 5, 1.6, WHITE) for x0 in (6, 16, 27, 35) if x0 < w]
    if goal:
        # checkered flag on a pole standing on the right part of the top
        px = w - 6
        body.append(line(px, e - top_extra + 2, px, e, INK, 1.6))
        body.append(circle(px, e - top_extra + 2, 1.8, YELLOW, stroke=INK, stroke_width=0.6))
        fx, fy, fw, fh = px - 22, e - top_extra + 4, 21, 14
        body.append(rect(fx, fy, fw, fh, WHITE, stroke=INK, stroke_width=0.8))
        for r in range(3):
            for c in range(5):
                if (r + c) % 2 == 0:
                    body.append(rect(fx + c * fw / 5, fy + r * fh / 3, fw / 5, fh / 3, INK))
        # a sign on the trunk
        body.append(rect(3, e + 26, w - 6, 15, YELLOW, rx=3, stroke=ORANGE_DARK, stroke_width=1))
        body.append(text(w / 2, e + 37, "GOAL", 8.5, RED_DARK, weight=0.5))
    return document(w, h + e, body)


# --- stick -----------------------------------------------------------------

STICK_W, STICK_H = 4, 310


def stick():
    """Opaque along its whole length: the game shows its top part only."""
    return document(STICK_W, STICK_H, [rect(0, 0, 4, STICK_H, "#8b5a2b"), rect(0.6, 0, 1.1, STICK_H, "#c08a4e"),
                                       rect(3.2, 0, 0.8, STICK_H, "#6a4020")])


# --- header, footer, boards --------------------------------------------------

def footer():
    """Ground strip along the bottom of the play screen (320 x 68)."""
    w, h = 320, 68
    body = [rect(0, 8, w, h - 8, "#7a4b2a"), rect(0, 8, w, 5, "#5e9e3a")]
    d = ["M0,10"]
    for i in range(41):
        x = i * 8
        d.append(f"Q{fmt(x + 2)},{fmt(1 + (i % 3))} {fmt(x + 4)},{fmt(10)} Q{fmt(x + 6)},{fmt(4 + (i % 2) * 2)} {fmt(x + 8)},10")
    d.append(f"L{w},14 L0,14 Z")
    body.append(path(" ".join(d), fill="#6cb33f"))
    for i in range(14):
        x = 11 + i * 23 + (i * 7) % 9
        y = 24 + (i * 13) % 36
        body.append(ellipse(x, y, 3 + i % 3, 2, "#8f5c36"))
        body.append(ellipse(x - 0.6, y - 0.5, 1.6 + i % 2, 0.9, "#a9714a"))
    for i, x in enumerate((28, 95, 212, 288)):
        body.append(circle(x, 6, 2.2, (YELLOW, WHITE, "#f7a1b6", YELLOW)[i]))
        body.append(circle(x, 6, 0.9, ORANGE))
    return document(w, h, body)


def game_header():
    """Leafy canopy across the top of the play screen (320 x 82); it repeats
    left to right."""
    w, h = 320, 82
    body = [rect(0, 0, w, 40, "#3f7f3a")]

    def leaf(cx, cy, r, fill, **kw):
        # Drawn again one width away where it crosses an edge: the canopy repeats left
        # and right beyond the design area without a notch at the joins.
        return "".join(circle(cx + dx, cy, r, fill, **kw) for dx in (-w, 0, w) if cx + dx + r > 0 and cx + dx - r < w)

    for i in range(11):
        cx = i * 29 + (7 if i % 2 else 0)
        body.append(leaf(cx, 44 + (i % 3) * 5, 17 + (i % 2) * 3, "#3f7f3a"))
    for i in range(13):
        cx = 12 + i * 26 + (i % 3) * 3
        body.append(leaf(cx, 36 + (i % 2) * 8, 12 + (i % 3), LEAF_DARK))
    for i in range(16):
        cx = 6 + i * 21
        body.append(leaf(cx, 24 + (i % 3) * 6, 8 + (i % 2) * 2, LEAF, opacity=0.9))
        body.append(leaf(cx - 2, 21 + (i % 3) * 6, 3.2, LEAF_LIGHT, opacity=0.8))
    return document(w, h, body)


def header_board():
    """Score board under the canopy (120 x 44): the score is drawn on it at
    x = 47, y = 32 from its top-left, with its unit to the right."""
    w, h = 120, 44
    body = [rect(1, 3, w - 2, h - 4, WOOD_DARK, rx=8), rect(1, 1, w - 2, h - 5, WOOD, rx=8),
            rect(6, 5, w - 12, h - 13, CREAM, rx=5),
            text(60, 14, "スコア", 8, WOOD_DARK, weight=0.5),
            text(86, 37, "本", 10, INK, weight=0.4)]
    return document(w, h, body)


def pill(w, h, face, lip, label, size, label_col=WHITE, outline=None, pressed=False, icon=""):
    """A rounded button with a darker lip; pressed moves the face down."""
    drop = 3.5 if not pressed else 1.0
    top = 0.5 if not pressed else 3.0
    r = min(h / 2, 14)
    body = [rect(0.5, drop + 0.5, w - 1, h - drop - 1, lip, rx=r),
            rect(0.5, top, w - 1, h - drop - 0.5, face, rx=r),
            rect(6, top + 2.5, w - 12, (h - drop) * 0.28, WHITE, rx=(h - drop) * 0.14, opacity=0.28)]
    cy = top + (h - drop) / 2 + size * 0.36
    body.append(text(w / 2, cy, label, size, label_col, outline=outline, outline_width=1.6 if outline else 0,
                     weight=0.7))
    body.append(icon)
    return document(w, h, body)


def grow_button(pressed):
    up = polygon([(14, 22), (22, 12), (30, 22)], WHITE)
    up2 = polygon([(100, 22), (108, 12), (116, 22)], WHITE)
    arrow = group([up, up2], transform="translate(0,1.5)" if pressed else None)
    return pill(130, 56, "#5a9c33" if pressed else LEAF, LEAF_DARK, "のばす", 18, outline=LEAF_DARK,
                pressed=pressed, icon=arrow)


def menu_button():
    w, h = 50, 34
    body = [rect(1, 3, w - 2, h - 3, WOOD_DARK, rx=6), rect(1, 1, w - 2, h - 4, WOOD, rx=6),
            rect(4, 4, w - 8, h - 10, WOOD_LIGHT, rx=4),
            circle(8, 6, 1.4, "#5e3518"), circle(w - 8, 6, 1.4, "#5e3518"),
            text(w / 2, 21, "メニュー", 9, CREAM, outline=WOOD_DARK, outline_width=1.2, weight=0.4)]
    return document(w, h, body)


def menu_rope():
    """Two ropes from the canopy to the menu sign (30 x 29)."""
    w, h = 30, 29
    body = []
    for x in (3, 27):
        body.append(line(x, 1, x, h, "#7a5a30", 2.2))
        body.append(line(x, 1, x, h, "#d9b070", 1.2, stroke_dasharray="2 1.4"))
        body.append(circle(x, 2, 1.8, "#6e5e50"))
    return document(w, h, body)


def start_sign():
    w, h = 220, 70
    body = [path("M6,22 L28,18 L28,58 L6,62 L14,42 Z", fill=RED_DARK),
            path("M214,22 L192,18 L192,58 L214,62 L206,42 Z", fill=RED_DARK),
            rect(24, 10, 172, 46, RED, rx=10), rect(24, 10, 172, 10, "#f07a5c", rx=8),
            text(110, 47, "スタート!", 30, WHITE, outline=RED_DARK, outline_width=2, weight=1.0)]
    return document(w, h, body)


def newrecord_bubble():
    """Speech bubble of the squirrel (96 x 34)."""
    w, h = 96, 34
    body = [path("M8,2 H88 Q94,2 94,8 V22 Q94,28 88,28 H78 L84,34 L68,28 H8 Q2,28 2,22 V8 Q2,2 8,2 Z",
                 fill=CREAM, stroke=ORANGE, stroke_width=2),
            text(48, 21, "しんきろく!", 13, RED, weight=0.7)]
    return document(w, h, body)


def stare(i, w=100, h=56):
    """Twinkles around the bubble; each frame brightens other stars."""
    spots = [(8, 10), (92, 8), (14, 46), (86, 48), (50, 4), (30, 52)]
    body = []
    for k, (x, y) in enumerate(spots):
        phase = (k + i) % 4
        r = (2.0, 3.5, 5.0, 3.5)[phase]
        body.append(sparkle(x, y, r, YELLOW if k % 2 else WHITE))
    return document(w, h, body)


def game1_frames():
    """Frames of Image/game/game1@2x shared by every mode: hero, squirrel, controls, signs."""
    from art_hero import hero_frames, squirrel_frames

    f = {}
    f.update(hero_frames())
    f.update(squirrel_frames())
    f["btn_nobasu.png"] = grow_button(False)
    f["btn_nobasu_on.png"] = grow_button(True)
    f["btn_menu_game.png"] = menu_button()
    f["btn_menu_game_rope.png"] = menu_rope()
    f["footer.png"] = footer()
    f["game_header.png"] = game_header()
    f["header_boaed.png"] = header_board()
    f["start.png"] = start_sign()
    f["game_newrecord.png"] = newrecord_bubble()
    for i in range(4):
        f[f"game_stare_{i}.png"] = stare(i)
    return f

