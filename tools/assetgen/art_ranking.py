"""Pictures of the ranking screen (own standing per ranking, the top-100 and
around-me lists) and of the information scene that announces rank changes.

Every function returns an SVG document in design units. Positions in the
comments are screen positions (y up) of the layouts that show them.
"""

from art_game import pill
from art_hero import hero, squirrel
from art_menus import embed
from art_screens import (span_rect, backdrop, canopy, hills, icon_arrow, icon_crown, icon_friends, plate, ribbon,
                         round_trees, sky_cloud, sunbeams, tag)
from art_screens import ground as ground_band
from palette import (BLUE, BLUE_DARK, CREAM, GREY, GREY_DARK, INK, LEAF, LEAF_DARK, ORANGE, ORANGE_DARK, PAPER,
                     RED, RED_DARK, WHITE, WOOD, WOOD_DARK, YELLOW)
from svg import circle, document, fmt, group, line, linear, path, polygon, rect, sparkle, star, text

# ranking kind 0-3: name, face, lip
KINDS = [("ノーマル", LEAF, LEAF_DARK), ("ハード", BLUE, BLUE_DARK), ("デンジャー", RED, RED_DARK),
         ("Lv99", "#d39a2a", "#8a5a10")]


# --- backdrop shared by the ranking and information screens (common atlas) ---------

RANK_TOP = 712.5  # screen y of the backdrop's top edge


def ranking_backdrop():
    """bg_ranking_0.png (256 x 512 at y 392.5) and bg_ranking_1.png (256 x 192
    at y 118), both at scale 1.25: together they cover y = -2 ... 712.5 (the
    tallest windows), the lower picture (drawn above) overlapping the upper
    one from 72.5 to 238."""
    t = RANK_TOP
    Y = lambda y: t - y  # noqa: E731
    defs = linear("rsky", 0, 0, 0, t, [(0, "#5fb2dc"), (0.45, "#a8dcec"), (0.78, "#fff0c8"), (1, "#ffe2a8")])
    body = [span_rect(0, t + 4, "url(#rsky)"),
            sunbeams(160, Y(250), 14, 420, 0.09),
            circle(160, Y(250), 70, "#fff6d0", opacity=0.35), circle(160, Y(250), 44, "#fff0b0", opacity=0.5)]
    for x, y, s in ((40, 600, 1.0), (270, 560, 1.2), (90, 470, 0.7), (292, 420, 0.8), (30, 330, 0.9), (250, 300, 0.6)):
        body.append(sky_cloud(x, Y(y), s))
    body += [hills(Y(170), 28, 4, "#b9dc8e", Y(-10), 10),
             round_trees(Y(160), 11, 13, "#9ccd6a", "#b4dc84", "#8a6a44", 6),
             hills(Y(120), 20, 5, "#86bf5a", Y(-10), -20),
             round_trees(Y(112), 9, 16, "#6aa84a", "#84bf5e", "#7a5634", 14, trunk_h=24),
             span_rect(Y(96), 120, "#4f8a3c"),
             ground_band(Y(88), Y(-6))]
    body.append(group(canopy(0, 50, 90, seed=2)))
    return backdrop(body, t, {"bg_ranking_0.png": (392.5, 512), "bg_ranking_1.png": (118, 192)}, defs)


# --- ranking1: the own-standing page ---------------------------------------------------

def _avatar(cx, cy, r):
    return group([circle(cx, cy, r, "#cfe8f4", stroke=WOOD_DARK, stroke_width=1.6),
                  embed(hero(((13, 34), (18, 34)), ((11.5, 26), (19.5, 26))), cx - 13.5, cy - r + 2.5, 0.9)])


def mydata_name():
    """Name plate (236 x 46 at (129, 485.5)); the name is drawn centred at
    (125, 30) from its top-left."""
    w, h = 236, 46
    body = plate(w, h, face=CREAM, rim=WOOD_DARK, radius=12)
    body += [_avatar(26, 22, 16), text(125, 14, "なまえ", 8, WOOD_DARK, weight=0.3),
             line(60, 38, 222, 38, "#e8c9a0", 1.4, stroke_dasharray="4 3")]
    return document(w, h, body)


def mydata_panel():
    """Own-standing panel (296 x 330 at (160, 239)), top edge at y 404. Seen
    from its top-left: best score row at y 106 (number at x 119, or 171.5 for
    Lv99), world rank row at y 231.5 (number at x 134, "位" at x 214), list
    buttons at x 172.5 and 232.5, y 283, the kind's title ribbon across the top
    edge."""
    w, h = 296, 330
    body = plate(w, h, face=CREAM, rim=ORANGE, radius=16)
    body += [rect(16, 30, w - 32, 118, "#fff8ea", rx=10, stroke="#f3d9ae", stroke_width=1.2),
             tag(50, 30, 60, "ベスト", ORANGE, 11),
             rect(16, 166, w - 32, 86, "#fff8ea", rx=10, stroke="#f3d9ae", stroke_width=1.2),
             tag(58, 166, 76, "せかいで", BLUE, 11),
             icon_crown(44, 230, 20),
             text(214, 241, "位", 19, INK, weight=0.5),
             line(22, 264, w - 22, 264, "#e8c9a0", 1.6, stroke_dasharray="5 4"),
             text(78, 281, "ランキングを", 10, WOOD_DARK, weight=0.35),
             text(78, 295, "みる", 10, WOOD_DARK, weight=0.35),
             polygon([(132, 282), (140, 288), (132, 294)], ORANGE)]
    for x, y, r in ((262, 48, 4), (30, 130, 3), (270, 190, 3.5)):
        body.append(sparkle(x, y, r, YELLOW))
    return document(w, h, body)


def unit_label(s, size, w, h=26, col=INK):
    return document(w, h, text(w / 2, h / 2 + size * 0.36, s, size, col, weight=0.5))


def mydata_title(kind):
    name, face, lip = KINDS[kind]
    w, h = 212, 40
    return document(w, h, ribbon(w / 2, 17, 168, name, face=face, tail=lip, size=16))


def no_record():
    """Shown where a ranking has no entry (230 x 76; also at scale 1.25 in
    an empty list)."""
    w, h = 230, 76
    body = plate(w, h, face=CREAM, rim=GREY, radius=14)
    body += [circle(34, 34, 15, "#e7ddd0"),
             path("M26,30 Q34,22 42,30", stroke=GREY_DARK, stroke_width=2.4, stroke_linecap="round"),
             path("M29.5,34.5 Q34,30 38.5,34.5", stroke=GREY_DARK, stroke_width=2.4, stroke_linecap="round"),
             circle(34, 39.5, 2.2, GREY_DARK),
             line(22, 46, 46, 22, RED, 2.6),
             text(134, 32, "きろくが ありません", 13, INK, weight=0.45),
             text(134, 52, "つうしんして また見てね", 10, GREY_DARK, weight=0.3)]
    return document(w, h, body)


def ranking1_frames():
    f = {"bg_mydata_name.png": mydata_name(), "bg_mydata.png": mydata_panel(),
         "my_info1.png": unit_label("本", 18, 26), "my_info2.png": unit_label("Lv.", 17, 40),
         "bg_internet.png": no_record()}
    for k in range(4):
        f[f"mydata_title_{k + 1}.png"] = mydata_title(k)
    return f


# --- ranking2: the page's buttons ------------------------------------------------------

def square_button(w, h, face, lip, icon, label, size=9):
    body = [rect(0.5, 3.5, w - 1, h - 4, lip, rx=10), rect(0.5, 0.5, w - 1, h - 4, face, rx=10),
            rect(5, 3, w - 10, (h - 4) * 0.3, WHITE, rx=5, opacity=0.26), icon,
            text(w / 2, h - 10, label, size, WHITE, outline=lip, outline_width=1.2, weight=0.4)]
    return document(w, h, body)


def ranking2_frames():
    return {
        "btn_madata_rank_0.png": square_button(56, 50, ORANGE, ORANGE_DARK, icon_crown(28, 18, 22, YELLOW),
                                               "TOP100", 9),
        "btn_madata_rank_1.png": square_button(56, 50, BLUE, BLUE_DARK, icon_friends(28, 18, 22), "まわり", 9),
        "btn_madata_l.png": pill(56, 46, BLUE, BLUE_DARK, "", 10, icon=icon_arrow(27, 21, 22, -1)),
        "btn_madata_r.png": pill(56, 46, BLUE, BLUE_DARK, "", 10, icon=icon_arrow(29, 21, 22, 1)),
        "btn_madata_back.png": pill(100, 44, GREY, GREY_DARK, "もどる", 16, outline=GREY_DARK),
    }


# --- ranking3: the list ------------------------------------------------------------------

def list_panel():
    """List panel (254 x 380, shown at scale 1.25 at (160, 287.5): x 1.25 ...
    318.75, y 50 ... 525). Its window, y 126 ... 364 from its top, frames
    the scroll view (y 72 ... 365 on screen); the header above holds the
    list's title (y 474) and the kind (y 408.5)."""
    w, h = 254, 380
    body = [rect(0, 3, w, h - 3, "#00000040", rx=16), rect(0, 0, w, h - 3, ORANGE, rx=16),
            rect(4.5, 4.5, w - 9, h - 12, CREAM, rx=12),
            rect(4.5, 125, w - 9, 241, PAPER),
            line(4.5, 125, w - 4.5, 125, "#e8b878", 1.6), line(4.5, 366, w - 4.5, 366, "#e8b878", 1.6)]
    for x, y, r in ((18, 18, 4), (236, 22, 3.5), (22, 110, 3), (232, 104, 4)):
        body.append(sparkle(x, y, r, YELLOW))
    return document(w, h, body)


def list_title(label, icon):
    w, h = 236, 46
    return document(w, h, [ribbon(w / 2, 20, 196, label, face=RED, size=17, label_dx=10), icon])


def kind_tag(kind):
    name, face, lip = KINDS[kind]
    w, h = 150, 30
    return document(w, h, [rect(1, 3, w - 2, h - 4, lip, rx=13), rect(1, 1, w - 2, h - 5, face, rx=13),
                           text(w / 2, 19.5, name + " ランキング", 12, WHITE, weight=0.5)])


def row_band(fill, opacity, rim=None):
    w, h = 300, 33
    body = [rect(1, 1.5, w - 2, h - 3, fill, rx=7, opacity=opacity)]
    if rim:
        body.append(rect(1.5, 2, w - 3, h - 4, "none", rx=7, stroke=rim, stroke_width=1.6))
    return document(w, h, body)


def rank_badge():
    """Behind a row's rank (74 x 26 at x 56): the white number is centred at
    x 27 of the badge, "位" at x 64."""
    w, h = 74, 26
    return document(w, h, [rect(0.5, 2, w - 1, h - 2.5, "#7a4a22", rx=10), rect(0.5, 0.5, w - 1, h - 3, WOOD, rx=10),
                           rect(4, 2.5, 48, 6, WHITE, rx=3, opacity=0.2),
                           text(64, 17, "位", 11, CREAM, weight=0.4)])


def verified_mark():
    """Beside a list row whose result the service verified by replaying its game
    (16 x 17, centre at x 238 of the row, between the name and the score): a leaf
    rosette on its darker lip, with a white tick; its rim keeps it apart from the
    white and the yellow row bands alike."""
    w, h = 16, 17
    c = 8
    return document(w, h, [star(c, c + 1, 7.6, 6.5, LEAF_DARK, points=10, rot=-90.0),
                           star(c, c, 7.6, 6.5, LEAF, points=10, rot=-90.0, stroke=LEAF_DARK, stroke_width=0.7,
                                stroke_linejoin="round"),
                           circle(c, c, 5.3, "none", stroke=WHITE, stroke_width=0.7, opacity=0.45),
                           path("M4.7,8.3 L7.1,10.6 L11.4,5.5", stroke=WHITE, stroke_width=2.1,
                                stroke_linecap="round", stroke_linejoin="round")])


def ranking3_frames():
    return {"bg_ranking_3.png": list_panel(),
            "ranking_top100.png": list_title("せかい TOP100", icon_crown(42, 18, 18, YELLOW)),
            "ranking_my.png": list_title("あなたの まわり", icon_friends(41, 20, 18)),
            "rankingtitle1.png": kind_tag(0), "rankingtitle2.png": kind_tag(1),
            "rankingtitle3.png": kind_tag(2), "rankingtitle4.png": kind_tag(3),
            "bg_world_white.png": row_band(WHITE, 0.6),
            "bg_world_me.png": row_band(YELLOW, 0.7, rim=ORANGE),
            "bg_worldrank.png": rank_badge()}


# --- change1: the announcement pages ---------------------------------------------------

def change_panel(improved):
    """Page panel (240 x 184, shown at scale 1.25 centred on the window:
    300 x 230). From its top-left: caption at y 12, the upper rank at y 89.6,
    the arrows at y 124, the lower rank at y 159.2, all centred at x 120;
    the mode plate covers y 25 ... 70."""
    w, h = 240, 184
    rim = ORANGE if improved else BLUE
    body = [rect(1, 3, w - 2, h - 3, "#00000040", rx=14), rect(1, 1, w - 2, h - 3, rim, rx=14),
            rect(5, 5, w - 10, h - 11, CREAM, rx=10)]
    caption = "ランクアップ!" if improved else "ランクダウン"
    body.append(text(w / 2, 16.5, caption, 11, ORANGE_DARK if improved else BLUE_DARK, weight=0.45))
    body.append(rect(12, 75, w - 24, 100, "#fff8ea", rx=8))
    upper, lower = (("いま", ORANGE), ("まえ", GREY)) if improved else (("まえ", GREY), ("いま", BLUE))
    body += [tag(67, 89.6, 32, upper[0], upper[1], 9, h=16), tag(67, 159.2, 32, lower[0], lower[1], 9, h=16),
             text(173, 95, "位", 14, INK, weight=0.45), text(173, 164.6, "位", 14, INK, weight=0.45)]
    if not improved:
        for x in (22, 216):
            body.append(path(f"M{x},80 l0,6 M{x + 4},82 l0,6 M{x - 4},82 l0,6", stroke="#9fb8d8",
                             stroke_width=1.4, stroke_linecap="round"))
    return document(w, h, body)


def _mode_thumb(kind, x, y, w, h):
    """A tiny picture of the mode's course in a w x h frame at (x, y)."""
    skies = [("#8fd3e8", "#fff0c8"), ("#2e2a66", "#8a5a7e"), ("#6a1010", "#f07040"), ("#5a3a10", "#ffd35c")]
    c0, c1 = skies[kind]
    ident = f"th{kind}"
    body = [rect(x, y, w, h, f"url(#{ident})", rx=6)]
    if kind == 1:
        body += [circle(x + w - 12, y + 10, 4, "#fff0c0")] + [circle(x + 6 + i * 9, y + 6 + (i * 5) % 9, 0.8, WHITE)
                                                              for i in range(5)]
    elif kind == 0:
        body.append(circle(x + w - 12, y + 10, 5, "#ffd86b"))
    elif kind == 2:
        body.append(polygon([(x + w - 14, y + 4), (x + w - 7, y + 16), (x + w - 21, y + 16)], YELLOW,
                            stroke="#7a1f14", stroke_width=0.8))
        body.append(text(x + w - 14, y + 15, "!", 8, "#7a1f14", font="Comfortaa"))
    else:
        body.append(text(x + w - 15, y + 14, "99", 9, "#fff4c0", font="Comfortaa", weight=0.4))
    body += [rect(x + 4, y + h - 14, 12, 14, WOOD), rect(x + 4, y + h - 14, 12, 3, LEAF),
             rect(x + w - 20, y + h - 11, 15, 11, WOOD), rect(x + w - 20, y + h - 11, 15, 3, LEAF),
             embed(hero(((13, 34), (18, 34)), ((11.5, 26), (19.5, 26))), x + 4, y + h - 14 - 17, 0.5)]
    defs = linear(ident, 0, y, 0, y + h, [(0, c0), (1, c1)])
    return body, defs


def mode_plate(kind):
    """The mode picture of a page (220 x 52)."""
    name, face, lip = KINDS[kind]
    w, h = 220, 52
    thumb, defs = _mode_thumb(kind, 8, 7, 62, 36)
    body = [rect(1, 3, w - 2, h - 3, lip, rx=12), rect(1, 1, w - 2, h - 4, face, rx=12),
            rect(5, 4, w - 10, 10, WHITE, rx=5, opacity=0.22)]
    body += thumb
    body += [rect(8, 7, 62, 36, "none", rx=6, stroke=WHITE, stroke_width=1.6),
             text(143, 24, name, 17, WHITE, outline=lip, outline_width=1.4, weight=0.6),
             text(143, 40, "ランキング", 9, WHITE, weight=0.3)]
    return document(w, h, body, defs)


def change1_frames():
    f = {"bg_ranking_change1.png": change_panel(True), "bg_ranking_change2.png": change_panel(False)}
    for k in range(4):
        f[f"change_gamemode{k + 1}.png"] = mode_plate(k)
    return f


# --- change2: the down side --------------------------------------------------------------

def rankdown_arrows(i):
    """Like the rank-up arrows, pointing down; the lit one runs downward."""
    w, h = 60, 36
    body = []
    for k in range(3):
        y = 6 + k * 11
        col = BLUE if k == i else "#a9c6e6"
        body.append(path(f"M10,{y} L30,{y + 10} L50,{y}", stroke=col, stroke_width=5, stroke_linecap="round",
                         stroke_linejoin="round"))
    return document(w, h, body)


def rankdown_squirrel(i):
    """The mascot with drooping ears, sad eyes and tears, rocking its head
    (46 x 58, the same box as the dancing squirrel)."""
    from art_hero import RISU_H, RISU_W
    from palette import FUR

    tails = (-2, 2, -2, 2)
    tilt = (-3, 0, 3, 0)[i]
    base = squirrel(tails[i], 0, 10 + (i % 2) * 3)
    drop = (i % 2) * 2.5
    face = [circle(12.5, 20.5, 3.0, FUR), circle(22, 20.5, 3.0, FUR)]
    for x in (12.5, 22):
        face += [path(f"M{fmt(x - 2.2)},{fmt(21.6)} Q{fmt(x)},{fmt(19.6)} {fmt(x + 2.2)},{fmt(21.6)}", stroke=INK,
                      stroke_width=1.1, stroke_linecap="round"),
                 path(f"M{fmt(x + 0.8)},22.6 Q{fmt(x + 0.2)},{fmt(25 + drop)} {fmt(x + 0.9)},{fmt(27.5 + drop)}",
                      stroke="#7fc4ee", stroke_width=1.5, stroke_linecap="round")]
    face += [path("M9.5,16.5 L14,15.3", stroke=INK, stroke_width=0.9, stroke_linecap="round"),
             path("M25,16.5 L20.5,15.3", stroke=INK, stroke_width=0.9, stroke_linecap="round")]
    body = [group([embed(base, 0, 0, 1.0)] + face, transform=f"rotate({tilt} 20 50)"),
            path("M8,1 l0.8,6 M14,0 l0,6 M20,1 l-0.8,6", stroke="#6a8ec8", stroke_width=1.3,
                 stroke_linecap="round", opacity=0.85)]
    return document(RISU_W, RISU_H, body)


def change2_frames():
    f = {}
    for i in range(3):
        f[f"rankdown_arrows{i}.png"] = rankdown_arrows(i)
    for i in range(4):
        f[f"rankdown_risu{i}.png"] = rankdown_squirrel(i)
    return f
