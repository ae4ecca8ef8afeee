"""Overlay pictures: pause menu, continue offer, clear screens, result
screens and the logo. Every function returns an SVG document in design units.
"""

from art_game import pill, tree
from art_hero import hero, squirrel
from palette import (BLUE, BLUE_DARK, CREAM, GREY, GREY_DARK, INK, LEAF, LEAF_DARK, ORANGE, ORANGE_DARK, RED,
                     RED_DARK, WHITE, WOOD_DARK, YELLOW)
from art_screens import page, span_rect  # noqa: E402
from svg import circle, document, fmt, group, line, linear, path, polygon, rect, sparkle, star, text


def _inner(doc):
    """The body of a document, to embed it in another picture."""
    start = doc.index(">", doc.index("<svg")) + 1
    return doc[start:doc.rindex("</svg>")]


def embed(doc, x, y, scale=1.0, flip=False):
    sx = -scale if flip else scale
    return group(_inner(doc), transform=f"translate({fmt(x)},{fmt(y)}) scale({fmt(sx)},{fmt(scale)})")


def panel(w, h, title=None, face=CREAM, rim=ORANGE, title_col=RED):
    body = [rect(2, 5, w - 4, h - 6, "#00000040", rx=14), rect(2, 2, w - 4, h - 6, rim, rx=14),
            rect(7, 7, w - 14, h - 16, face, rx=10)]
    if title:
        tw = min(w - 40, 24 + 16 * len(title))
        body += [rect((w - tw) / 2, 0, tw, 26, title_col, rx=13),
                 text(w / 2, 18.5, title, 15, WHITE, weight=0.6)]
    return body


# --- common1 -------------------------------------------------------------------

def menu_panel():
    return document(260, 290, panel(260, 290, "ポーズ"))


def menu_button(label, face, lip):
    return pill(160, 40, face, lip, label, 15, outline=lip)


def housead_frame():
    """Frame around the icon-ad strip (320 x 76)."""
    w, h = 320, 76
    body = [rect(3, 10, w - 6, h - 13, WOOD_DARK, rx=10), rect(6, 13, w - 12, h - 19, "#fff8ea", rx=8, opacity=0.9),
            rect(10, 2, 96, 18, ORANGE, rx=9), text(58, 15, "おすすめアプリ", 9, WHITE, weight=0.4)]
    return document(w, h, body)


def reward_panel():
    w, h = 220, 140
    body = panel(w, h, "コンティニュー?", title_col=LEAF_DARK)
    body += [rect(24, 38, 30, 22, BLUE, rx=4), polygon([(34, 43), (44, 49), (34, 55)], WHITE),
             text(128, 48, "どうがを みると", 12, INK, weight=0.4),
             text(128, 66, "ここから つづけられるよ", 10, INK, weight=0.3)]
    return document(w, h, body)


def play_icon(x, y):
    return circle(x, y, 7, WHITE) + polygon([(x - 2.5, y - 4), (x + 4.5, y), (x - 2.5, y + 4)], LEAF_DARK)


def common1_frames():
    return {
        "bg_menu.png": menu_panel(),
        "btn_continue_menu.png": menu_button("つづける", LEAF, LEAF_DARK),
        "btn_retry_menu.png": menu_button("リトライ", ORANGE, ORANGE_DARK),
        "btn_title_menu.png": menu_button("タイトルへ", BLUE, BLUE_DARK),
        "bg_housead_2.png": housead_frame(),
        "bg_reward_ad_1.png": reward_panel(),
        "btn_reward_ad_yes.png": pill(100, 40, LEAF, LEAF_DARK, "はい", 15, outline=LEAF_DARK,
                                      icon=play_icon(20, 18)),
        "btn_reward_ad_no.png": pill(100, 40, GREY, GREY_DARK, "いいえ", 15, outline=GREY_DARK),
        "btn_result.png": pill(170, 46, ORANGE, ORANGE_DARK, "けっかへ", 18, outline=ORANGE_DARK),
    }


# --- clear screens -----------------------------------------------------------------

CLEAR_THEMES = {
    0: ("bg_congratulations.png", ("#8fd3e8", "#fff0c8"), "ノーマル", "50本 クリア!"),
    1: ("bg_congratulations_pro2.png", ("#2e2a66", "#8a5a7e"), "ハード", "50本 クリア!"),
    2: ("bg_congratulations_pro.png", ("#6a1010", "#f07040"), "デンジャー", "50本 クリア!"),
    3: ("bg_congratulations_lv99.png", ("#5a3a10", "#ffd35c"), "Lv99", "100レベル クリア!"),
}


def congratulations(mode):
    w, h = 300, 300
    name, (c0, c1), label, sub = CLEAR_THEMES[mode]
    defs = linear("cg", 0, 0, 0, h, [(0, c0), (1, c1)])
    body = [rect(4, 8, w - 8, h - 10, "#00000040", rx=24), rect(4, 4, w - 8, h - 10, YELLOW, rx=24),
            rect(10, 10, w - 20, h - 22, "url(#cg)", rx=18)]
    for i in range(12):
        a = i * 30
        body.append(polygon([(150, 170), (150 - 14, 20), (150 + 14, 20)], WHITE,
                            opacity=0.12, transform=f"rotate({a} 150 170)"))
    body.append(rect(10, 228, w - 20, 60, LEAF_DARK, rx=0))
    body.append(embed(tree(60, 90), 40, 200, 1.0))
    body.append(embed(tree(40, 90, 48, goal=True), 200, 152, 1.0))
    body.append(rect(10, 268, w - 20, 20, "#3f7431"))
    body.append(embed(hero(((9, 33), (22, 32)), ((6, 13), (24, 13))), 112, 140, 2.0))
    body.append(embed(squirrel(-8, 3), 196, 110, 1.0))
    for x, y, r in ((40, 120, 6), (262, 90, 5), (230, 200, 4), (70, 190, 4), (150, 112, 3)):
        body.append(sparkle(x, y, r, WHITE))
    body += [text(150, 62, "おめでとう!", 34, YELLOW, outline=RED_DARK, outline_width=2.4, weight=1.1),
             rect(70, 74, 160, 24, RED, rx=12), text(150, 91, f"{label}", 14, WHITE, weight=0.5),
             text(150, 258, sub, 20, WHITE, outline=LEAF_DARK, outline_width=2, weight=0.8)]
    return document(w, h, body, defs)


def clear_frames(mode):
    return {CLEAR_THEMES[mode][0]: congratulations(mode)}


# --- result1: the result panel and the new-record banner ------------------------

def unit(label, size, col=INK, w=None, h=30):
    w = w or size * (len(label) * 0.75 + 0.6)
    return document(w, h, text(w / 2, h / 2 + size * 0.36, label, size, col, weight=0.5))


def result_panel():
    """Result panel (290 x 250); the score sits at y = 169.5 from its top and
    the best score at y = 227.5, with the caption to their left."""
    w, h = 290, 250
    body = panel(w, h, "リザルト")
    body += [line(30, 198, 260, 198, "#e8c9a0", 2, stroke_dasharray="5 4"),
             rect(36, 214, 66, 24, ORANGE, rx=12), text(69, 231, "ベスト", 12, WHITE, weight=0.5),
             embed(squirrel(), 244, 24, 0.55)]
    return document(w, h, body)


def result_title(label):
    w, h = 150, 30
    return document(w, h, [rect(2, 2, w - 4, h - 4, YELLOW, rx=13, stroke=ORANGE, stroke_width=2),
                           text(w / 2, 20.5, label, 14, ORANGE_DARK, weight=0.6)])


def newrecord_panel():
    w, h = 300, 140
    body = [polygon([(150 + 140 * c, 70 + 66 * s) for c, s in _burst(20)], YELLOW, stroke=ORANGE, stroke_width=2),
            rect(30, 34, 240, 80, CREAM, rx=16, stroke=ORANGE, stroke_width=2)]
    return document(w, h, body)


def _burst(n):
    import math

    pts = []
    for i in range(n * 2):
        r = 1.0 if i % 2 == 0 else 0.86
        a = math.pi * i / n
        pts.append((r * math.cos(a), r * math.sin(a)))
    return pts


def title_newrecord(i):
    """Ribbon with a shine sweeping across it over five frames."""
    w, h = 220, 50
    defs = linear(f"shine{i}", 0, 0, w, 0, [(max(0.0, i * 0.25 - 0.12), "#ffffff00"),
                                            (min(1.0, i * 0.25), "#ffffffa0"),
                                            (min(1.0, i * 0.25 + 0.12), "#ffffff00")])
    body = [path("M4,14 L30,10 L30,44 L4,48 L14,29 Z", fill=RED_DARK),
            path("M216,14 L190,10 L190,44 L216,48 L206,29 Z", fill=RED_DARK),
            rect(24, 4, 172, 38, RED, rx=10),
            text(110, 32, "しんきろく!", 22, WHITE, outline=RED_DARK, outline_width=1.6, weight=0.8),
            rect(24, 4, 172, 38, f"url(#shine{i})", rx=10)]
    return document(w, h, body, defs)


def _stare_cluster(i):
    w, h = 50, 60
    spots = [(14, 14), (36, 26), (18, 44), (40, 50)]
    body = []
    for k, (x, y) in enumerate(spots):
        r = (3.0, 5.5, 8.0, 5.5)[(k + i) % 4]
        body.append(sparkle(x, y, r, YELLOW if k % 2 else WHITE))
    body.append(star(26, 30, 3.5, 1.6, "#ffb347"))
    return document(w, h, body)


def result1_frames():
    f = {"bg_result.png": result_panel(), "bg_newrecord.png": newrecord_panel(),
         "title_newrecord.png": title_newrecord(0),
         "result_0.png": unit("本", 20), "result_1.png": unit("Lv.", 18),
         "result_best_0.png": unit("本", 13, h=20), "result_best_1.png": unit("Lv.", 12, h=20),
         "newrecord_0.png": unit("本", 20), "newrecord_1.png": unit("Lv.", 18),
         "result_title_0.png": result_title("スコア"), "result_title_1.png": result_title("とうたつレベル")}
    for i in range(5):
        f[f"title_newrecord_{i}.png"] = title_newrecord(i)
    for i in range(4):
        f[f"newrecord_stare_{i}.png"] = _stare_cluster(i)
    return f


# --- result2: ranking --------------------------------------------------------------

def rank_loading(i):
    w, h = 200, 60
    body = [rect(2, 6, w - 4, 48, "#00000040", rx=20), rect(2, 4, w - 4, 48, CREAM, rx=20),
            text(104, 34, "ランキングに送信中", 12, INK, weight=0.4)]
    for k in range(3):
        body.append(circle(168 + k * 9, 29, 3.2 if k <= i - 1 else 2.2, ORANGE if k <= i - 1 else "#e8c9a0"))
    body.append(embed(squirrel(-3 * i, i % 2 * 2), 8, 8 + (i % 2) * -2, 0.68))
    return document(w, h, body)


def rank_load_error():
    w, h = 240, 80
    body = panel(w, h, None, face=CREAM, rim=RED)
    body += [text(w / 2, 34, "通信エラー", 16, RED_DARK, weight=0.6),
             text(w / 2, 56, "ランキングに送れませんでした", 11, INK, weight=0.3)]
    return document(w, h, body)


def rankup_panel():
    """Rank-up panel (280 x 200): new rank at y = 83, old at y = 163 from its
    top, arrows between them at y = 122."""
    w, h = 280, 200
    body = panel(w, h, "ランクアップ!", title_col=ORANGE)
    body += [rect(28, 68, 46, 24, ORANGE, rx=12), text(51, 85, "いま", 12, WHITE, weight=0.5),
             rect(28, 150, 46, 24, GREY, rx=12), text(51, 167, "まえ", 12, WHITE, weight=0.5),
             text(226, 92, "位", 16, INK, weight=0.5), text(226, 172, "位", 16, INK, weight=0.5)]
    return document(w, h, body)


def rankup_arrows(i):
    w, h = 60, 36
    body = []
    for k in range(3):
        y = 30 - k * 11
        col = ORANGE if k == i else "#f6c98e"
        body.append(path(f"M10,{y} L30,{y - 10} L50,{y}", stroke=col, stroke_width=5, stroke_linecap="round",
                         stroke_linejoin="round"))
    return document(w, h, body)


def result2_frames():
    f = {"rank_load_error.png": rank_load_error(),
         "btn_road_retry.png": pill(130, 44, ORANGE, ORANGE_DARK, "もういちど", 15, outline=ORANGE_DARK),
         "btn_next.png": pill(130, 44, LEAF, LEAF_DARK, "つぎへ", 16, outline=LEAF_DARK),
         "bg_rankup.png": rankup_panel(),
         "btn_title.png": pill(96, 40, BLUE, BLUE_DARK, "タイトル", 14, outline=BLUE_DARK),
         "btn_retry.png": pill(96, 40, ORANGE, ORANGE_DARK, "リトライ", 14, outline=ORANGE_DARK)}
    for i in range(4):
        f[f"rank_loading_{i}.png"] = rank_loading(i)
    for i in range(3):
        f[f"rankup_arrows{i}.png"] = rankup_arrows(i)
    return f


# --- logo ---------------------------------------------------------------------------

def logo():
    """Full-screen maker logo, 320 x 568 units. The game writes its white status
    line ("通信中・・", "通信終了しました") 190 units above the bottom of the window,
    which lands between y = 360 and y = 430 of this picture from the shortest
    window to the tallest (the picture stays centred): that band holds nothing but
    the dark background."""
    w, h = 320, 568
    defs = linear("lg", 0, 0, 0, h, [(0, "#2f5a2a"), (0.55, "#3f7431"), (1, "#26401f")])
    body = [span_rect(0, h, "url(#lg)")]
    for i in range(10):
        body.append(circle(160, 200, 190 - i * 16, WHITE, opacity=0.025))
    body += [circle(160, 190, 74, CREAM), circle(160, 190, 66, "#fbe3b0"),
             embed(tree(26, 60), 123, 156, 1.0), embed(tree(34, 70), 170, 146, 1.0),
             rect(94, 216, 132, 10, LEAF_DARK, rx=5),
             embed(squirrel(), 132, 100, 1.1),
             text(160, 306, "TREELINE", 34, CREAM, weight=1.0, spacing=1.5),
             text(160, 332, "games", 14, "#e8c9a0", weight=0.4, spacing=3)]
    return page(w, h, body, defs)

