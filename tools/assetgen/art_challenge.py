"""Pictures of the challenge mode: the play screen's info panels and markers
(Image/game/game1@2x), the announcement (Image/announce/announce1@2x and
announce2@2x) and the challenge result (Image/result/result3@2x).
Every function returns an SVG document in design units.

Text the game draws itself (names, class names, numbers) is left out of the
pictures; each function says where that text goes.
"""

from art_hero import _head, hero
from art_menus import embed, panel
from art_game import pill
from palette import (BLUE, BLUE_DARK, CAP, CREAM, GREY_DARK, INK, LEAF, LEAF_DARK, LEAF_LIGHT, ORANGE,
                     ORANGE_DARK, RED, RED_DARK, SHIRT, WHITE, WOOD, WOOD_DARK, YELLOW)
from svg import circle, document, ellipse, fmt, group, line, linear, path, polygon, rect, sparkle, star, text

# the rival wears a blue cap and a green shirt
RIVAL_CAP = BLUE
RIVAL_SHIRT = "#5fb35a"


def rival(doc):
    """The hero picture recoloured as the computer opponent."""
    return doc.replace(f'fill="{CAP}"', f'fill="{RIVAL_CAP}"').replace(f'fill="{SHIRT}"', f'fill="{RIVAL_SHIRT}"')


# --- play screen: info panels, markers, versus badge -----------------------------

PANEL_W, PANEL_H = 128, 64


def info_panel():
    """Info panel of one side (128 x 64), centred at (X, d = 172) from the
    window top: the name (system font 14) is centred at (64, 22) of the
    panel, the marker at (18, 49), the counter (score font at 0.75) at
    (53, 50), "本" after it."""
    w, h = PANEL_W, PANEL_H
    body = [rect(1, 3, w - 2, h - 3, WOOD_DARK, rx=10), rect(1, 1, w - 2, h - 4, WOOD, rx=10),
            rect(5, 5, w - 10, h - 12, CREAM, rx=7),
            rect(10, 13, w - 20, 18, "#f6e2b8", rx=9),
            circle(18, 48, 11.5, "#f6e2b8"), circle(18, 48, 11.5, "none", stroke="#e8c9a0", stroke_width=1),
            text(88, 57, "本", 10, INK, weight=0.4)]
    return document(w, h, body)


def out_panel():
    """Laid over the opponent's panel once the player has passed its score
    (same size and place); the name and counter stay drawn above it."""
    w, h = PANEL_W, PANEL_H
    stamp = group([rect(-19, -9, 38, 18, "none", rx=4, stroke=RED, stroke_width=2),
                   text(0, 5.5, "OUT", 13, RED, weight=0.6)],
                  transform="translate(104,44) rotate(-14)")
    body = [rect(1, 1, w - 2, h - 4, GREY_DARK, rx=10, opacity=0.5),
            line(12, 42, 24, 54, RED, 2.4), line(24, 42, 12, 54, RED, 2.4),
            stamp]
    return document(w, h, body)


def marker(i):
    """Marker of a side (26 x 28): the hero's head; frames 0 ... 4 hop once
    (frame 0 is the resting look)."""
    w, h = 26, 28
    dy = (0.0, -2.5, -4.0, -2.5, -0.8)[i]
    face = "open" if i in (0, 4) else "effort" if i == 2 else "open"
    head = group(_head(13, 16.5, face), transform=f"translate(0,{fmt(dy)})")
    shadow = ellipse(13, 26.2, 7.5 + dy * 0.4, 1.5, "#00000030")
    body = [shadow, head]
    if i == 2:
        body += [sparkle(3, 6, 2.5, YELLOW), sparkle(23.5, 4.5, 2.2, YELLOW)]
    return document(w, h, body)


def versus_badge():
    """Small "VS" badge (36 x 28) between the two info panels."""
    w, h = 36, 28
    body = [rect(1, 3, w - 2, h - 3, RED_DARK, rx=12), rect(1, 1, w - 2, h - 4, RED, rx=12),
            rect(5, 3, w - 10, 6, WHITE, rx=3, opacity=0.25),
            text(w / 2, 18.5, "VS", 14, YELLOW, outline=RED_DARK, outline_width=1.2, weight=0.6)]
    return document(w, h, body)


def game1_frames():
    """The challenge frames of Image/game/game1@2x."""
    f = {"game_playerinfo1.png": info_panel(), "game_playerinfo2.png": out_panel(), "game_vs.png": versus_badge()}
    for i in range(5):
        f[f"game_player{i}.png"] = marker(i)
    return f


# --- announcement ------------------------------------------------------------------

CARD_W, CARD_H = 305, 132


def _rays(cx, cy, n, r, col, opacity, width_deg=7.0, start=0.0):
    import math

    out = []
    for k in range(n):
        a0 = math.radians(start + k * 360.0 / n - width_deg / 2)
        a1 = math.radians(start + k * 360.0 / n + width_deg / 2)
        out.append(polygon([(cx, cy), (cx + r * math.cos(a0), cy + r * math.sin(a0)),
                            (cx + r * math.cos(a1), cy + r * math.sin(a1))], col, opacity=opacity))
    return "".join(out)


def announce_top():
    """Upper half of the announcement (256 x 410, shown at scale 1.25 with its
    centre at y = 181.5 from the top: it covers -74 ... 438). The player's
    side, with the title at y = 150 from the top (visible from the shortest
    window down)."""
    w, h = 256, 410
    defs = linear("at", 0, 0, 0, h, [(0, "#2f6fb0"), (0.45, "#5aa8dc"), (1, "#9fdcf0")])
    body = [rect(0, 0, w, h, "url(#at)"), _rays(128, 300, 24, 420, WHITE, 0.08, 8)]
    for x, y, r in ((30, 130, 4), (226, 150, 3.5), (200, 110, 2.5), (60, 210, 3), (236, 230, 2.5)):
        body.append(sparkle(x, y, r, WHITE))
    # title ribbon
    ty = 180
    body += [path(f"M30,{ty - 8} L58,{ty - 12} L58,{ty + 16} L30,{ty + 20} L40,{ty + 4} Z", fill=RED_DARK),
             path(f"M226,{ty - 8} L198,{ty - 12} L198,{ty + 16} L226,{ty + 20} L216,{ty + 4} Z", fill=RED_DARK),
             rect(50, ty - 17, 156, 32, RED, rx=9), rect(50, ty - 17, 156, 8, "#f07a5c", rx=7),
             text(128, ty + 6, "チャレンジ", 19, WHITE, outline=RED_DARK, outline_width=1.5, weight=0.8)]
    body.append(star(40, ty - 30, 6, 2.6, YELLOW))
    body.append(star(216, ty - 34, 5, 2.2, YELLOW))
    return document(w, h, body, defs)


def announce_bottom():
    """Lower half (256 x 208 at scale 1.25, centre at y = 510 from the top:
    380 ... 640), the opponent's side; its upper edge is a zigzag (teeth 10
    units high) that the upper half shows through."""
    w, h = 256, 208
    defs = linear("ab", 0, 0, 0, h, [(0, "#e2553b"), (0.5, "#f08a2c"), (1, "#ffd35c")])
    teeth = 16
    step = w / teeth
    d = ["M0,10"]
    for i in range(teeth):
        d.append(f"L{fmt(i * step + step / 2)},0 L{fmt((i + 1) * step)},10")
    d.append(f"L{w},{h} L0,{h} Z")
    edge = " ".join(d)
    body = [path(edge, fill="url(#ab)"),
            _rays(128, 10, 24, 360, WHITE, 0.09, 8, start=3.75),
            path(" ".join(["M0,10"] + [f"L{fmt(i * step + step / 2)},0 L{fmt((i + 1) * step)},10" for i in range(teeth)]),
                 stroke=YELLOW, stroke_width=2.2, stroke_linejoin="round")]
    for x, y, r in ((24, 150, 3.5), (232, 140, 3), (210, 176, 2.5)):
        body.append(sparkle(x, y, r, WHITE))
    return document(w, h, body, defs)


def announce_sides():
    """The pictures that continue the announcement's two halves beyond the design
    area (picture units, shown at scale 1.25 like the halves): the same sky and
    sunset gradients, the rays reaching past any window's edge, the zigzag going on.
    "bg_announce_<n>_l.png" ends, and "_r.png" starts, 0.8 units inside the halves."""
    from art_screens import SIDE_WIDTH
    side = SIDE_WIDTH / 1.25
    out = {}
    for n, (h, make) in enumerate(((410, _announce_top_sky), (208, _announce_bottom_ground))):
        for name, x0 in (("l", -side), ("r", 256 - 0.8)):
            w = side + 0.8
            body, defs = make(x0, x0 + w, h)
            out[f"bg_announce_{n}_{name}.png"] = document(w, h, group(body, transform=f"translate({fmt(-x0)},0)"), defs)
    return out


def _announce_top_sky(x0, x1, h):
    defs = linear("at", 0, 0, 0, h, [(0, "#2f6fb0"), (0.45, "#5aa8dc"), (1, "#9fdcf0")])
    return [rect(x0, 0, x1 - x0, h, "url(#at)"), _rays(128, 300, 24, 1400, WHITE, 0.08, 8)], defs


def _announce_bottom_ground(x0, x1, h):
    import math
    defs = linear("ab", 0, 0, 0, h, [(0, "#e2553b"), (0.5, "#f08a2c"), (1, "#ffd35c")])
    step = 256 / 16
    first, last = int(math.floor(x0 / step)) - 1, int(math.ceil(x1 / step)) + 1
    teeth = " ".join(f"L{fmt(i * step + step / 2)},0 L{fmt((i + 1) * step)},10" for i in range(first, last))
    start = f"M{fmt(first * step)},10"
    edge = f"{start} {teeth} L{fmt(last * step)},{h} L{fmt(first * step)},{h} Z"
    return [path(edge, fill="url(#ab)"), _rays(128, 10, 24, 1400, WHITE, 0.09, 8, start=3.75),
            path(f"{start} {teeth}", stroke=YELLOW, stroke_width=2.2, stroke_linejoin="round")], defs


def _portrait(cx, cy, ring, doc, flip=False, ident="p"):
    """A round frame (radius 44) with a character bust in it."""
    r = 44
    k = 2.4
    clip = f'<clipPath id="{ident}"><circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r - 3)}"/></clipPath>'
    # the head's centre (15, 11.2 of the hero picture) comes 10 above the frame's centre
    inner = embed(doc, cx + (15 * k if flip else -15 * k), cy - 10 - 11.2 * k, k, flip=flip)
    return clip, [circle(cx, cy + 2, r, "#00000030"), circle(cx, cy, r, ring),
                  f'<g clip-path="url(#{ident})">{circle(cx, cy, r - 3, "#fff8ea")}'
                  f'{circle(cx, cy + 40, 34, LEAF_LIGHT, opacity=0.5)}{inner}</g>']


def announce_card(opponent):
    """Versus card (305 x 132). The player's card (announce_info1) has the
    portrait on the left and its two labels (system font 20) centred at
    x = 200, 49 and 104 units below the top; the opponent's card
    (announce_info2) is the mirror image, labels at x = 105."""
    w, h = CARD_W, CARD_H
    rim, rim_dark = (RED, RED_DARK) if opponent else (LEAF, LEAF_DARK)
    tag = "あいて" if opponent else "あなた"
    lx = 105 if opponent else 200
    px = w - 62 if opponent else 62
    body = [rect(2, 6, w - 4, h - 7, "#00000040", rx=16), rect(2, 2, w - 4, h - 7, rim, rx=16),
            rect(7, 7, w - 14, h - 17, CREAM, rx=12)]
    # label places: name and class
    for y, cap in ((49, "なまえ"), (104, "クラス")):
        body += [rect(lx - 82, y - 15, 164, 30, "#f6e2b8", rx=10),
                 text(lx - 70, y - 19, cap, 8, WOOD_DARK, weight=0.3, anchor="start")]
    pose = hero(((13, 34), (18, 34)), ((11.5, 26), (19.5, 26)))  # faces right; mirrored for the opponent
    clip, portrait = _portrait(px, 62, rim_dark, rival(pose) if opponent else pose, flip=opponent,
                               ident="clipo" if opponent else "clipp")
    body += portrait
    body += [rect(px - 32, 100, 64, 20, rim_dark, rx=10), text(px, 114.5, tag, 12, WHITE, weight=0.5)]
    return document(w, h, body, clip)


def announce_versus():
    """Versus emblem (110 x 84) between the cards, at y = 380.5 from the top."""
    w, h = 110, 84
    import math

    pts = []
    for i in range(24):
        r = 42 if i % 2 == 0 else 30
        a = math.pi * i / 12
        pts.append((55 + r * 1.25 * math.cos(a), 42 + r * math.sin(a)))
    body = [polygon(pts, ORANGE, stroke=RED_DARK, stroke_width=2, stroke_linejoin="round"),
            polygon([(55 + (x - 55) * 0.78, 42 + (y - 42) * 0.78) for x, y in pts], YELLOW),
            text(55, 56, "VS", 38, RED, outline=WHITE, outline_width=2.6, weight=1.2)]
    return document(w, h, body)


def announce1_frames():
    """Image/announce/announce1@2x: the two backgrounds (unloaded when the
    announcement ends)."""
    return {"bg_announce_0.png": announce_top(), "bg_announce_1.png": announce_bottom()}


def announce2_frames():
    """Image/announce/announce2@2x: cards, emblem and start button."""
    return {"announce_info1.png": announce_card(False), "announce_info2.png": announce_card(True),
            "announce_vs.png": announce_versus(),
            "btn_vs_start.png": pill(180, 52, RED, RED_DARK, "しょうぶ!", 20, outline=RED_DARK)}


# --- challenge result ----------------------------------------------------------------

STAR_W, STAR_H = 40, 38


def badge(n):
    """Class badge n = 1 ... 5 (40 x 38), also the stars of the star count:
    1 the graded classes, 2 ruby ... diamond, 3 unicorn ... phoenix,
    4 god, 5 master."""
    w, h = STAR_W, STAR_H
    cx, cy = 20, 21
    face, rim, light = {1: (YELLOW, ORANGE_DARK, "#fff2b0"), 2: ("#ff6f91", RED_DARK, "#ffc2d0"),
                        3: ("#7fd3ff", BLUE_DARK, "#d6f2ff"), 4: ("#ffc93c", "#a8701a", "#fff0a8"),
                        5: ("#b07cf0", "#5a2f99", "#e4d0ff")}[n]
    body = []
    if n == 3:  # wings
        for s in (-1, 1):
            body.append(path(f"M{fmt(cx + s * 8)},{fmt(cy)} Q{fmt(cx + s * 21)},{fmt(cy - 14)} {fmt(cx + s * 19.5)},{fmt(cy + 2)} "
                             f"Q{fmt(cx + s * 15)},{fmt(cy + 6)} {fmt(cx + s * 8)},{fmt(cy + 4)} Z",
                             fill=WHITE, stroke=BLUE_DARK, stroke_width=1))
    if n == 4:  # halo
        body.append(ellipse(cx, 4.5, 10, 2.8, "none", stroke="#ffb000", stroke_width=1.8))
    body += [star(cx, cy + 1, 17, 8, "#00000030"),
             star(cx, cy, 17, 8, face, stroke=rim, stroke_width=1.6, stroke_linejoin="round"),
             star(cx - 1.5, cy - 1.8, 9.5, 4.5, light, opacity=0.85)]
    if n == 5:  # crown
        body.append(polygon([(13, 6.5), (14.5, 1), (17.5, 4), (20, 0.5), (22.5, 4), (25.5, 1), (27, 6.5)],
                            YELLOW, stroke="#a8701a", stroke_width=0.9, stroke_linejoin="round"))
    if n >= 2:
        body.append(sparkle(cx + 6, cy - 5, 3.2, WHITE))
    return document(w, h, body)


# star panel: the stars are children of the panel, placed in its own
# coordinates (y up from its bottom) at (60 + 50 k, 50) and (60 + 50 k, 95)
STARS_W, STARS_H = 320, 160


def star_panel():
    """Star panel (source 320 x 160, the plate drawn on x 36 ... 284 so it fits
    the screen at scale 1.25 with its centre at x = 160). The stars sit at
    (60 + 50 k, 50 / 95) of the panel (y up); the badge comes over (112, 25),
    the points-to-add counter over (198, 26) and the class name over
    (188, 145) from its top-left."""
    w, h = STARS_W, STARS_H
    body = [rect(36, 5, 248, 154, "#00000040", rx=14), rect(36, 2, 248, 154, YELLOW, rx=14),
            rect(41, 7, 238, 144, CREAM, rx=10),
            rect(48, 42, 224, 90, "#f6e2b8", rx=10),
            text(172, 33, "+", 18, ORANGE_DARK, weight=0.6),
            text(250, 32, "ポイント", 9, WOOD_DARK, weight=0.4),
            rect(50, 136, 52, 18, ORANGE, rx=9), text(76, 149, "クラス", 10, WHITE, weight=0.4)]
    for k in range(5):
        for y_up in (50, 95):
            body.append(star(60 + 50 * k, h - y_up + 0.5, 16, 7.5, "#ead2a4"))
    return document(w, h, body)


def challenge_panel():
    """Result panel (252 x 214 at scale 1.25, centre (160, 376) from the top);
    the two side panels lie on it at y = 323 and 433."""
    w, h = 252, 214
    return document(w, h, panel(w, h, "しょうぶのけっか"))


SIDE_W, SIDE_H = 232, 76
SIDES = {1: ("かち", ORANGE, ORANGE_DARK, "#fff1c4", RED), 2: ("まけ", BLUE, BLUE_DARK, "#e4ecf4", BLUE),
         3: ("ひきわけ", LEAF, LEAF_DARK, "#e9f5d8", LEAF_DARK)}


def side_panel(n):
    """One side's result (232 x 76 at scale 1.25): n = 1 won, 2 lost, 3 draw.
    The mark is on the left; the score (score font) is centred at (150, 29)
    with "本" after it, the name (system font 18) starts at (94, 60)."""
    w, h = SIDE_W, SIDE_H
    label, rim, rim_dark, face, mark = SIDES[n]
    body = [rect(1, 3, w - 2, h - 3, rim_dark, rx=12), rect(1, 1, w - 2, h - 4, rim, rx=12),
            rect(5, 5, w - 10, h - 12, face, rx=9),
            rect(89, 50, 135, 19, WHITE, rx=9.5, opacity=0.7),
            text(190, 39, "本", 13, INK, weight=0.5)]
    size = 19 if len(label) <= 2 else 12.5
    body += [circle(45, 36, 30, "#00000025"), circle(45, 35, 30, mark), circle(45, 35, 25.5, "none", stroke=WHITE,
                                                                            stroke_width=1.4, opacity=0.8),
             text(45, 35 + size * 0.36, label, size, WHITE, weight=0.7)]
    if n == 1:
        body += [sparkle(14, 10, 4, YELLOW), sparkle(78, 60, 3.5, YELLOW), star(76, 12, 5, 2.2, YELLOW)]
    return document(w, h, body)


def rank_banner():
    """Class banner (270 x 150) that sweeps across the star panel when a class
    is reached: the class name (system font 34) is centred at (135, 32) from
    its top-left, "ランクアップ!" is written below it."""
    w, h = 270, 150
    import math

    pts = []
    for i in range(40):
        r = 1.0 if i % 2 == 0 else 0.88
        a = math.pi * i / 20
        pts.append((135 + 132 * r * math.cos(a), 76 + 72 * r * math.sin(a)))
    body = [polygon(pts, YELLOW, stroke=ORANGE, stroke_width=2),
            rect(14, 9, 242, 50, "#00000030", rx=14), rect(14, 7, 242, 50, CREAM, rx=14, stroke=ORANGE, stroke_width=2),
            path("M30,78 L58,74 L58,106 L30,110 L40,92 Z", fill=RED_DARK),
            path("M240,78 L212,74 L212,106 L240,110 L230,92 Z", fill=RED_DARK),
            rect(50, 68, 170, 34, RED, rx=10),
            text(135, 92, "ランクアップ!", 19, WHITE, outline=RED_DARK, outline_width=1.5, weight=0.8)]
    for x, y, r in ((50, 124, 5), (135, 128, 7), (220, 124, 5)):
        body.append(star(x, y, r, r * 0.45, ORANGE if r < 6 else RED, stroke=WHITE, stroke_width=0.8))
    body += [sparkle(22, 20, 5, WHITE), sparkle(250, 64, 4, WHITE)]
    return document(w, h, body)


def result3_frames():
    """Image/result/result3@2x. It has its own title, next-match and next
    buttons (the ordinary result atlases are never loaded with it); the title
    and next-match buttons are 36 high so that at scale 1.25 at y = 514 their
    faces end above the icon-ad strip that comes up to y = 558.5."""
    from art_menus import result2_frames

    f = {"bg_result_challenge.png": challenge_panel(), "bg_result_star.png": star_panel(),
         "result_rank_info.png": rank_banner(),
         "btn_title.png": pill(96, 36, BLUE, BLUE_DARK, "タイトル", 14, outline=BLUE_DARK),
         "btn_next.png": result2_frames()["btn_next.png"],
         "btn_retry.png": pill(96, 36, ORANGE, ORANGE_DARK, "つぎのしあい", 12.5, outline=ORANGE_DARK)}
    for n in range(1, 6):
        f[f"result_star{n}.png"] = badge(n)
    for n in (1, 2, 3):
        f[f"bg_result_player{n}.png"] = side_panel(n)
    return f
