"""Pictures of the mode select screen, its start-level panel and the news
notice: the backdrop with the boards behind the buttons, the five mode
buttons, the Lv99 logo and character with their animations, the challenge
class badges, the first-visit hint.

Every function returns an SVG document in design units. Positions in the
comments are screen positions (y up) of the layouts that show them.
"""

from art_game import pill
from art_hero import hero, squirrel
from art_menus import embed, panel
from art_screens import (span_rect, backdrop, canopy, ground, hills, icon_arrow, icon_close, icon_crown, icon_flag,
                         ribbon, round_trees, sky_cloud, sunbeams)
from palette import (BLUE, BLUE_DARK, CREAM, GREY, GREY_DARK, INK, LEAF, LEAF_DARK, ORANGE, ORANGE_DARK, RED,
                     RED_DARK, WHITE, WOOD, WOOD_DARK, YELLOW)
from svg import circle, document, ellipse, fmt, group, line, linear, path, polygon, rect, sparkle, star, text

PURPLE, PURPLE_DARK = "#8e5bb5", "#5e3a80"
GOLD, GOLD_DARK = "#e0a93a", "#8a5a10"
LV_BOARD, LV_BOARD_RIM, LV_PLATE = "#4a3020", "#6a4428", "#2e1e14"

SELECT_TOP = 712.5  # screen y of the backdrop's top edge


# --- backdrop ----------------------------------------------------------------------------

def _board(x0, y0, x1, y1, t, face, rim, radius=14):
    """A board from screen (x0, y0) to (x1, y1), y up, in backdrop space."""
    return [rect(x0, t - y1 + 3, x1 - x0, y1 - y0, "#00000040", rx=radius),
            rect(x0, t - y1, x1 - x0, y1 - y0, rim, rx=radius),
            rect(x0 + 4, t - y1 + 4, x1 - x0 - 8, y1 - y0 - 8, face, rx=radius - 3)]


def select_backdrop():
    """bg_select_0.png (256 x 200 at y 587.5) and bg_select_1.png (256 x 416
    at y 258.5), both at scale 1.25: together y = -1.5 ... 712.5.

    Boards behind the buttons: modes y 326 ... 446 (the slot right of the
    danger button, around (234, 352), holds a small picture of a crossing);
    challenge y 210 ... 282 with the class plate x 166 ... 306, y 222 ... 260
    behind the class name (236, 241); Lv99 y 74 ... 206 with the dark plate
    x 172 ... 308, y 80 ... 171 behind the best level (238, 135) and its world
    rank (238, 96.5); the Lv99 character stands on that plate's top edge."""
    t = SELECT_TOP
    Y = lambda y: t - y  # noqa: E731
    defs = linear("ssky", 0, 0, 0, t, [(0, "#5fb2dc"), (0.5, "#a8dcec"), (0.85, "#fff0c8"), (1, "#ffe6b0")])
    body = [span_rect(0, t + 4, "url(#ssky)"), sunbeams(250, Y(520), 12, 300, 0.08),
            circle(250, Y(520), 24, "#ffd86b"), circle(250, Y(520), 36, "#fff3c0", opacity=0.45)]
    for x, y, s in ((52, 540, 1.0), (150, 600, 0.8), (290, 470, 0.7), (28, 300, 0.8), (300, 190, 0.7)):
        body.append(sky_cloud(x, Y(y), s))
    body += [hills(Y(300), 30, 4, "#b9dc8e", Y(-10), 12), round_trees(Y(290), 10, 13, "#9ccd6a", "#b4dc84",
                                                                        "#8a6a44", 8),
             hills(Y(210), 22, 5, "#86bf5a", Y(-10), -14),
             round_trees(Y(200), 9, 16, "#6aa84a", "#84bf5e", "#7a5634", 18, trunk_h=28),
             span_rect(Y(180), 200, "#4f8a3c"), ground(Y(70), Y(-4))]
    body.append(canopy(0, Y(612), Y(548), seed=4))
    body.append(ribbon(160, Y(480), 196, "モードを えらぼう", face=ORANGE, tail=ORANGE_DARK, size=16))
    # modes
    body += _board(6, 326, 314, 446, t, CREAM, ORANGE)
    body.append(text(160, Y(432), "ふつうの モード", 9, ORANGE_DARK, weight=0.35))
    body += _crossing(164, Y(374), 140, 42)
    # challenge
    body += _board(6, 210, 314, 282, t, "#efe2f8", PURPLE)
    body += [rect(166, Y(260), 140, 38, WHITE, rx=10, stroke="#cdb3e2", stroke_width=1.5),
             text(240, Y(270), "あなたの クラス", 8, PURPLE_DARK, weight=0.3)]
    # Lv99
    body += _board(6, 74, 314, 206, t, LV_BOARD, LV_BOARD_RIM)
    body += [rect(172, Y(171), 136, 91, LV_PLATE, rx=8), rect(172, Y(171), 136, 3, "#7a5030", rx=1.5),
             text(238, Y(155), "さいこう", 7.5, "#e8c9a0", weight=0.25),
             text(190, Y(129), "Lv.", 11, YELLOW, weight=0.4),
             text(238, Y(112.5), "せかいランキング", 7.5, "#e8c9a0", weight=0.25),
             text(296, Y(91), "位", 11, YELLOW, weight=0.4)]
    for x, y, r in ((160, 88, 3), (300, 196, 3.5), (18, 196, 3)):
        body.append(sparkle(x, Y(y), r, YELLOW))
    return backdrop(body, t, {"bg_select_0.png": (587.5, 200), "bg_select_1.png": (258.5, 416)}, defs)


def _crossing(x, y, w, h):
    """A small course: two trees, a stick between them, the hero walking."""
    top = y + h - 14
    body = [rect(x, y, w, h, "#fff8ea", rx=9, stroke="#f3d9ae", stroke_width=1.2),
            _stump(x + 16, top, 22, 12.5), _stump(x + w - 44, top, 30, 12.5),
            rect(x + 38, top - 2, w - 82, 2.2, "#8b5a2b"),
            embed(hero(((10, 34), (21, 34)), ((19, 25.5), (11, 26))), x + 52, top - 2 - 23.8, 0.7),
            embed(squirrel(-4, 1.5), x + w - 42, top - 22.6, 0.39)]
    return body


def _stump(x, y, w, h):
    """The top of a platform tree: trunk and moss cap, w x h at (x, y)."""
    return group([rect(x, y, w, h, WOOD), rect(x, y, w * 0.18, h, "#cf8c4c"),
                  rect(x + w - w * 0.12, y, w * 0.12, h, WOOD_DARK), rect(x, y, w, 4, LEAF),
                  rect(x, y, w, 1.4, "#96d15f")])


# --- mode buttons --------------------------------------------------------------------------

def mode_button(label, face, lip, stars, w=140, h=42, size=16):
    """A mode button with its difficulty in stars at the left."""
    icon = "".join(star(16 + i * 10, 12, 5.4, 2.4, YELLOW, stroke=lip, stroke_width=0.8) for i in range(stars))
    icon = group(icon, transform=f"translate(0,{fmt((h - 3.5) / 2 - 12)})")
    doc = pill(w, h, face, lip, "", size, icon=icon)
    tx = 12 + stars * 10 + (w - 12 - stars * 10) / 2
    label_svg = text(tx, (h - 3.5) / 2 + 0.5 + size * 0.36, label, size, WHITE, outline=lip, outline_width=1.6,
                     weight=0.7)
    return doc.replace("</svg>", label_svg + "</svg>")


def caption_button(w, h, face, lip, label, caption, size=15, icon=""):
    """A button with a label and a small caption under it."""
    body = [rect(0.5, 4, w - 1, h - 4.5, lip, rx=14), rect(0.5, 0.5, w - 1, h - 4.5, face, rx=14),
            rect(6, 3, w - 12, (h - 4) * 0.26, WHITE, rx=(h - 4) * 0.13, opacity=0.28),
            text(w / 2, (h - 4) * 0.5 + 1, label, size, WHITE, outline=lip, outline_width=1.6, weight=0.7),
            rect(w / 2 - 44, h - 19, 88, 12.5, "#00000030", rx=6.2),
            text(w / 2, h - 9.8, caption, 8.5, WHITE, weight=0.3), icon]
    return document(w, h, body)


def rogo_lv99(shine=None):
    """The Lv99 logo (150 x 48); `shine` 0 ... 1 places a gleam across it."""
    w, h = 150, 48
    defs = ""
    body = [text(66, 38, "Lv99", 36, GOLD, outline="#5a3a10", outline_width=2.6, weight=1.2, spacing=-0.5),
            text(66, 38, "Lv99", 36, "url(#lvg)", weight=1.2, spacing=-0.5),
            rect(118, 14, 30, 16, RED, rx=8), text(133, 25.5, "モード", 8, WHITE, weight=0.35)]
    defs += linear("lvg", 0, 8, 0, 40, [(0, "#fff4c0"), (0.5, "#ffd35c"), (1, "#e08a1a")])
    if shine is not None:
        x = -20 + shine * 150
        defs += linear("lvs", x, 0, x + 30, 0, [(0, "#ffffff00"), (0.5, "#ffffffd0"), (1, "#ffffff00")])
        body.append(text(66, 38, "Lv99", 36, "url(#lvs)", weight=1.2, spacing=-0.5))
        body.append(sparkle(x + 24, 10, 5, WHITE))
    return document(w, h, body, defs)


# The Lv99 character: the hero at 1.2 times, in a 40 x 60 picture with the
# feet 53 units from its top, so that centred at (213, 194) it stands on y 171.
LV_W, LV_H, LV_FEET = 40, 60, 53
STAND = (((13, 34), (18, 34)), ((11.5, 26), (19.5, 26)))


def _headband():
    return rect(6.2, 8.6, 17.6, 2.8, YELLOW, rx=1.2, stroke="#8a5a10", stroke_width=0.5)


def lv_player(legs=STAND[0], arms=STAND[1], lift=0.0, dy=0.0, face="open", extra=""):
    s = 1.2
    body = embed(hero(legs, arms, dy=dy, face=face, extra=_headband()), (LV_W - 30 * s) / 2,
                 LV_FEET - 34 * s - lift, s)
    return document(LV_W, LV_H, [body, extra])


def lv_player_frames():
    f = {"lv_player.png": lv_player()}
    cheer = [((9, 23.5), (21, 23.5)), ((5.5, 19.5), (24.5, 19.5)), ((9, 23.5), (21, 23.5))]
    for i, arms in enumerate(cheer):
        f[f"lv_player_{i}.png"] = lv_player(arms=arms, lift=(0, 1.5, 0)[i])
    crouch_legs = ((11, 34), (19, 34))
    up = ((5.5, 19.5), (24.5, 19.5))
    jump = [(crouch_legs, ((11, 27), (19, 27)), 0.0, 2.0, ""),
            (((13, 33), (18, 33)), up, 5.0, 0.0, ""),
            (((12, 32), (19, 32)), up, 10.0, 0.0, ""),
            (((12, 32), (19, 32)), up, 11.5, 0.0, "star"),
            (((13, 33), (18, 33)), up, 6.0, 0.0, "star"),
            (crouch_legs, ((10, 24), (20, 24)), 0.0, 1.5, ""),
            (STAND[0], up, 0.0, 0.0, "")]
    for i, (legs, arms, lift, dy, extra) in enumerate(jump):
        deco = ""
        if extra:
            deco = "".join(sparkle(x, y, r, YELLOW) for x, y, r in ((4, 8, 3.5), (36, 12, 3), (33, 3, 2)))
        f[f"lv_clear_jump_{i}.png"] = lv_player(legs, arms, lift=lift, dy=dy, extra=deco)
    return f


def lv_clear_stamp():
    w, h = 60, 38
    body = group([rect(4, 6, 52, 26, RED, rx=8, stroke=WHITE, stroke_width=2),
                  text(30, 24.5, "クリア!", 12, WHITE, weight=0.6),
                  star(7, 7, 6, 2.6, YELLOW, stroke=ORANGE_DARK, stroke_width=0.8)],
                 transform="rotate(-8 30 19)")
    return document(w, h, [body, sparkle(54, 5, 4, YELLOW)])


# --- challenge class badges -----------------------------------------------------------------

def _gem(cx, cy, r, face, light):
    pts = [(cx - r, cy - r * 0.3), (cx - r * 0.5, cy - r * 0.8), (cx + r * 0.5, cy - r * 0.8), (cx + r, cy - r * 0.3),
           (cx, cy + r)]
    return group([polygon(pts, face, stroke="#00000050", stroke_width=0.8, stroke_linejoin="round"),
                  polygon([(cx - r * 0.5, cy - r * 0.8), (cx - r * 0.15, cy - r * 0.3), (cx - r, cy - r * 0.3)], light),
                  polygon([(cx - r * 0.15, cy - r * 0.3), (cx + r * 0.5, cy - r * 0.8), (cx + r * 0.35, cy - r * 0.3)],
                          light, opacity=0.6),
                  line(cx - r, cy - r * 0.3, cx + r, cy - r * 0.3, "#ffffff80", 0.7)])


def _sprout(cx, cy):
    return group([line(cx, cy + 7, cx, cy - 1, LEAF_DARK, 1.6),
                  path(f"M{fmt(cx)},{fmt(cy)} Q{fmt(cx - 8)},{fmt(cy - 1)} {fmt(cx - 8)},{fmt(cy - 7)} "
                       f"Q{fmt(cx - 2)},{fmt(cy - 7)} {fmt(cx)},{fmt(cy)} Z", fill=LEAF),
                  path(f"M{fmt(cx)},{fmt(cy - 1)} Q{fmt(cx + 8)},{fmt(cy - 2)} {fmt(cx + 8)},{fmt(cy - 8)} "
                       f"Q{fmt(cx + 2)},{fmt(cy - 8)} {fmt(cx)},{fmt(cy - 1)} Z", fill="#96d15f")])


def _wing(cx, cy, col):
    return path(f"M{fmt(cx - 8)},{fmt(cy + 4)} Q{fmt(cx - 6)},{fmt(cy - 8)} {fmt(cx + 8)},{fmt(cy - 8)} "
                f"Q{fmt(cx + 4)},{fmt(cy - 4)} {fmt(cx + 7)},{fmt(cy - 3)} Q{fmt(cx + 2)},{fmt(cy)} {fmt(cx + 5)},{fmt(cy + 1)} "
                f"Q{fmt(cx)},{fmt(cy + 4)} {fmt(cx - 8)},{fmt(cy + 4)} Z", fill=col, stroke="#00000040",
                stroke_width=0.6)


def _flame(cx, cy):
    return group([path(f"M{fmt(cx)},{fmt(cy - 10)} Q{fmt(cx + 9)},{fmt(cy - 1)} {fmt(cx + 6)},{fmt(cy + 5)} "
                       f"Q{fmt(cx + 3)},{fmt(cy + 9)} {fmt(cx)},{fmt(cy + 9)} Q{fmt(cx - 3)},{fmt(cy + 9)} "
                       f"{fmt(cx - 6)},{fmt(cy + 5)} Q{fmt(cx - 8)},{fmt(cy - 2)} {fmt(cx)},{fmt(cy - 10)} Z", fill="#ff9a2c"),
                  path(f"M{fmt(cx)},{fmt(cy - 3)} Q{fmt(cx + 4)},{fmt(cy + 2)} {fmt(cx + 2.5)},{fmt(cy + 5)} "
                       f"Q{fmt(cx)},{fmt(cy + 7)} {fmt(cx - 2.5)},{fmt(cy + 5)} Q{fmt(cx - 4)},{fmt(cy + 2)} "
                       f"{fmt(cx)},{fmt(cy - 3)} Z", fill=YELLOW)])


def _horn(cx, cy):
    return group([polygon([(cx - 3.5, cy + 7), (cx + 3.5, cy + 7), (cx + 1, cy - 10)], "#fff4dc",
                          stroke="#b08ad0", stroke_width=0.8, stroke_linejoin="round"),
                  line(cx - 2.5, cy + 3, cx + 2.5, cy + 1, "#b08ad0", 0.8),
                  line(cx - 1.6, cy - 1.5, cx + 1.8, cy - 3, "#b08ad0", 0.8)])


def _sun(cx, cy):
    body = [circle(cx, cy, 10.5, "#fff4c0", opacity=0.6)]
    for i in range(8):
        body.append(polygon([(cx, cy - 11), (cx - 2, cy - 6), (cx + 2, cy - 6)], YELLOW,
                            transform=f"rotate({i * 45} {fmt(cx)} {fmt(cy)})"))
    body.append(circle(cx, cy, 5.5, YELLOW, stroke=ORANGE, stroke_width=1))
    return group(body)


# badge index -> rim, face, emblem
BADGES = [
    ("#8a7a6a", "#d8cfc4", lambda c: _sprout(c, c + 1)),
    (LEAF_DARK, "#cfeab2", lambda c: _sprout(c, c + 1)),
    ("#8a4e22", "#d9925a", lambda c: star(c, c, 9, 4, "#f2c08e", stroke="#8a4e22", stroke_width=0.8)),
    ("#6e7a86", "#d6dde4", lambda c: star(c, c, 9, 4, WHITE, stroke="#6e7a86", stroke_width=0.8)),
    ("#b07a10", "#ffd35c", lambda c: star(c, c, 9, 4, "#fff4c0", stroke="#b07a10", stroke_width=0.8)),
    ("#5a8aa8", "#e4f2f8", lambda c: star(c, c, 9.5, 4.2, "#bfe6f5", stroke="#3f6f8f", stroke_width=0.8)),
    ("#8a1c2c", "#f7c9cf", lambda c: _gem(c, c, 9, "#e23a4f", "#ff9aa6")),
    ("#1f6e48", "#c9efd9", lambda c: _gem(c, c, 9, "#2fae6e", "#9ff0c4")),
    ("#1f3f8a", "#cdd9f7", lambda c: _gem(c, c, 9, "#3a64d8", "#a6c0ff")),
    ("#5a7a8a", "#eef8fb", lambda c: _gem(c, c, 9, "#bfeaf5", WHITE)),
    ("#6e4a9a", "#ecdff8", lambda c: _horn(c, c)),
    ("#3f6fa8", "#d9ecfb", lambda c: _wing(c, c, WHITE)),
    ("#a8372a", "#ffd9b8", lambda c: _flame(c, c)),
    ("#b07a10", "#fff0b8", lambda c: _sun(c, c)),
    ("#4a2a6a", "#7a4aa8", lambda c: icon_crown(c, c + 1, 20, YELLOW, "#8a5a10")),
]


def class_badge(i):
    """Challenge class badge (34 x 34), shown at (151, 241)."""
    rim, face, emblem = BADGES[i]
    d, c = 34, 17
    body = [circle(c, c + 1, 16, "#00000035"), circle(c, c, 16, rim), circle(c, c, 13, face),
            ellipse(c, c - 7, 8, 3.5, WHITE, opacity=0.35), emblem(c)]
    return document(d, d + 1, body)


# --- first-visit hint -------------------------------------------------------------------------

def first_hint():
    """Speech bubble (184 x 60 at (203, 351)) whose tail points up left at
    the normal button."""
    w, h = 184, 60
    body = [path("M14,12 Q14,8 18,8 L44,8 L30,0 L58,8 L176,8 Q182,8 182,14 L182,52 Q182,58 176,58 "
                 "L20,58 Q14,58 14,52 Z", fill=WHITE, stroke=ORANGE, stroke_width=2.4, stroke_linejoin="round"),
            text(98, 29, "はじめは ノーマルで", 12, INK, weight=0.45),
            text(98, 47, "あそんでみよう!", 12, RED, weight=0.5)]
    return document(w, h, body)


# --- the start-level panel ------------------------------------------------------------------

LEVEL_COLOURS = [(LEAF, LEAF_DARK), ("#7fbf3a", "#4e8a2c"), ("#b8c23a", "#7a8a1c"), (YELLOW, "#c0901a"),
                 ("#f7b84a", ORANGE_DARK), (ORANGE, ORANGE_DARK), ("#ee7048", RED_DARK), (RED, RED_DARK),
                 ("#c0508a", "#7a2a5a"), (PURPLE, PURPLE_DARK)]


def level_button(k):
    """Start-level button (124 x 54): level 1, or checkpoint level 10 k."""
    face, lip = LEVEL_COLOURS[k]
    w, h = 124, 54
    level = 1 if k == 0 else 10 * k
    body = [rect(0.5, 4, w - 1, h - 4.5, lip, rx=14), rect(0.5, 0.5, w - 1, h - 4.5, face, rx=14),
            rect(6, 3, w - 12, 12, WHITE, rx=6, opacity=0.28),
            text(w / 2 + 8, 31, f"Lv.{level}", 21, WHITE, outline=lip, outline_width=1.6, weight=0.8)]
    if k == 0:
        body.append(text(w / 2 + 8, 45.5, "はじめから", 8, WHITE, weight=0.3))
        body.append(icon_arrow(17, 24, 16, 1))
    else:
        body.append(text(w / 2 + 8, 45.5, "チェックポイント", 7.5, WHITE, weight=0.3))
        body.append(circle(17, 24, 10, WHITE, opacity=0.9))
        body.append(icon_flag(18, 24, 15, INK, RED))
    return document(w, h, body)


def level_panel():
    """Start-level panel (300 x 340 at (160, 250)): slots at x 92 and 228,
    y 316, 253, 190; back button and page arrows at y 127."""
    w, h = 300, 340
    body = [rect(2, 14, w - 4, h - 14, "#00000040", rx=18), rect(2, 10, w - 4, h - 14, LV_BOARD_RIM, rx=18),
            rect(8, 16, w - 16, h - 26, "#fff4dc", rx=13),
            ribbon(w / 2, 14, 200, "スタートレベル", face=GOLD, tail=GOLD_DARK, size=16),
            text(w / 2, 50, "チェックポイントから はじめられるよ", 9.5, WOOD_DARK, weight=0.3),
            line(24, 234, w - 24, 234, "#e8c9a0", 1.6, stroke_dasharray="5 4")]
    for x, y, r in ((26, 40, 4), (276, 44, 3.5), (22, 222, 3), (280, 226, 3)):
        body.append(sparkle(x, y, r, YELLOW))
    return document(w, h, body)


def page_arrow(direction):
    return pill(50, 42, GOLD, GOLD_DARK, "", 10, icon=icon_arrow(25 + direction * 1.5, 19, 20, direction))


# --- the news notice (info1) ---------------------------------------------------------------

def notice():
    """News of this version (290 x 330 at (160, 302)), closed by the button
    at y 116 below it."""
    w, h = 290, 330
    body = panel(w, h, "おしらせ", title_col=RED)
    body += [rect(20, 40, w - 40, 126, "#fff8ea", rx=10, stroke="#f3d9ae", stroke_width=1.2),
             embed(rogo_lv99(), 22, 44, 0.62),
             text(196, 69, "しんモード!", 12, RED, weight=0.5),
             text(w / 2, 104, "100レベルに ちょうせん!", 11, INK, weight=0.4),
             text(w / 2, 122, "10レベルごとの チェックポイントから", 9.5, INK, weight=0.3),
             text(w / 2, 138, "つづきを はじめられるよ", 9.5, INK, weight=0.3),
             rect(20, 176, w - 40, 126, "#f5ecfb", rx=10, stroke="#dcc6ec", stroke_width=1.2),
             rect(34, 186, 96, 24, PURPLE, rx=12), text(82, 203, "チャレンジ", 12, WHITE, weight=0.5),
             text(196, 203, "しんモード!", 12, RED, weight=0.5),
             text(w / 2, 236, "コンピューターと たいせん!", 11, INK, weight=0.4),
             text(w / 2, 254, "かって クラスを あげよう", 9.5, INK, weight=0.3),
             embed(class_badge(13), 60, 262, 0.9), embed(class_badge(6), 128, 262, 0.9),
             embed(class_badge(14), 196, 262, 0.9)]
    return document(w, h, body)


def info1_frames():
    return {"info_ver6.png": notice(),
            "btn_close_info.png": pill(140, 46, ORANGE, ORANGE_DARK, "とじる", 17, outline=ORANGE_DARK,
                                       icon=icon_close(26, 21, 14))}


# --- atlases -----------------------------------------------------------------------------------

def select1_frames():
    return select_backdrop()


def select2_frames():
    f = {"btn_normal.png": mode_button("ノーマル", LEAF, LEAF_DARK, 1),
         "btn_pro.png": mode_button("ハード", BLUE, BLUE_DARK, 2),
         "btn_pro2.png": mode_button("デンジャー", RED, RED_DARK, 3, size=15),
         "btn_challenge.png": caption_button(124, 48, PURPLE, PURPLE_DARK, "チャレンジ", "たいせんモード", 15),
         "btn_challenge_lv99.png": caption_button(116, 56, GOLD, GOLD_DARK, "スタート", "レベルをえらぶ", 17),
         "rogo_lv99.png": rogo_lv99(), "lv_clear.png": lv_clear_stamp(), "select_info_0.png": first_hint(),
         "bg_level.png": level_panel(),
         "btn_back_lv.png": pill(110, 42, GREY, GREY_DARK, "もどる", 15, outline=GREY_DARK),
         "btn_lv_l.png": page_arrow(-1), "btn_lv_r.png": page_arrow(1)}
    for i in range(5):
        f[f"lv99_{i}.png"] = rogo_lv99(i / 4.0)
    f.update(lv_player_frames())
    for i in range(len(BADGES)):
        f[f"select_rankback{i}.png"] = class_badge(i)
    for k in range(10):
        f["btn_lv1.png" if k == 0 else f"btn_lv{10 * k}.png"] = level_button(k)
    return f
