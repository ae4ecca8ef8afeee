"""Pictures of the how-to page, the sound settings panel and the name
registration screen.

Every function returns an SVG document in design units. Positions in the
comments are screen positions (y up) of the layouts that show them.
"""

from art_game import grow_button, pill, tree
from art_hero import hero, squirrel
from art_menus import embed, panel
from art_screens import page, span_rect, canopy, icon_arrow, icon_speaker, plate, ribbon, round_button, sky_cloud
from palette import (BLUE, BLUE_DARK, CREAM, GREY_DARK, INK, LEAF, LEAF_DARK, ORANGE, ORANGE_DARK, RED,
                     WHITE, YELLOW)
from svg import circle, document, fmt, group, line, linear, path, polygon, rect, sparkle, text

STAND = (((13, 34), (18, 34)), ((11.5, 26), (19.5, 26)))
WALK = (((10, 34), (21, 34)), ((19, 25.5), (11, 26)))
POWER = (((11, 34), (19, 34)), ((20.5, 28), (22, 28.5)))
FALL = (((9, 33), (22, 32)), ((7, 14), (24, 13)))


# --- how-to (howto1) -------------------------------------------------------------------------

def _scene(x, y, w, h, sky, body):
    """A picture frame w x h at (x, y) with a sky and a strip of ground."""
    ident = f"hs{int(x)}_{int(y)}"
    return ([rect(x, y, w, h, f"url(#{ident})", rx=8),
             group(body, clip_path=f"url(#c{ident})"),
             rect(x, y, w, h, "none", rx=8, stroke=WHITE, stroke_width=2)],
            linear(ident, 0, y, 0, y + h, [(0, sky[0]), (1, sky[1])])
            + f'<clipPath id="c{ident}"><rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" rx="8"/>'
              "</clipPath>")


def _step_card(y, n, lines, picture, defs_out):
    """A step card 300 x 128 at (10, y): number, text at the left, picture
    (a 116 x 104 frame) at the right."""
    body = [group(plate(300, 128, face=CREAM, rim=ORANGE, radius=14), transform=f"translate(10,{fmt(y)})"),
            circle(34, y + 26, 13, RED), text(34, y + 32, str(n), 16, WHITE, font="Comfortaa", weight=0.6)]
    for i, (s, col) in enumerate(lines):
        body.append(text(108, y + 30 + i * 20, s, 11, col, weight=0.4))
    pic, defs = picture(184, y + 10)
    body += pic
    defs_out.append(defs)
    return body


def _pic_grow(x, y):
    top = y + 70
    body = [embed(tree(30, 60), x + 4, top), rect(x + 32, top - 52, 3, 52, "#8b5a2b"),
            rect(x + 32, top - 52, 1, 52, "#c08a4e"),
            polygon([(x + 27, top - 52), (x + 33.5, top - 62), (x + 40, top - 52)], ORANGE),
            embed(hero(*POWER, dy=1.8, face="effort"), x + 6, top - 34, 1.0),
            embed(grow_button(True), x + 48, y + 66, 0.5),
            rect(x + 58, y + 50, 46, 13, RED, rx=6.5), text(x + 81, y + 59.5, "ながおし", 8, WHITE, weight=0.3)]
    return _scene(x, y, 116, 104, ("#8fd3e8", "#fff0c8"), body)


def _pic_cross(x, y):
    top = y + 70
    body = [embed(tree(24, 60), x - 2, top), embed(tree(28, 60), x + 86, top),
            rect(x + 22, top - 2.4, 64, 2.4, "#8b5a2b"),
            embed(hero(*WALK), x + 40, top - 2.4 - 34, 1.0),
            sparkle(x + 100, top - 18, 5, YELLOW), sparkle(x + 92, top - 30, 3, WHITE),
            text(x + 98, y + 20, "OK!", 12, RED, font="Comfortaa", weight=0.6)]
    return _scene(x, y, 116, 104, ("#8fd3e8", "#fff0c8"), body)


def _pic_fall(x, y):
    top = y + 70
    body = [embed(tree(24, 60), x - 2, top), embed(tree(28, 60), x + 88, top),
            rect(x + 22, top - 2, 3, 40, "#8b5a2b", transform=f"rotate(-28 {fmt(x + 23)} {fmt(top)})"),
            embed(hero(*FALL, face="surprised", tilt=-12), x + 42, top + 2, 1.0),
            path(f"M{fmt(x + 50)},{fmt(top - 6)} l-3,-8 M{fmt(x + 58)},{fmt(top - 8)} l0,-8 M{fmt(x + 66)},{fmt(top - 6)} l3,-8",
                 stroke=WHITE, stroke_width=1.6, stroke_linecap="round")]
    return _scene(x, y, 116, 104, ("#2e2a66", "#8a5a7e"), body)


def howto_bottom():
    """howto1_0.png (320 x 472 at (160, 236): y 0 ... 472): three step cards
    and the tap prompt at the bottom."""
    w, h = 320, 472
    defs = [linear("hbg", 0, 0, 0, h, [(0, "#cfeaf2"), (0.7, "#fff0c8"), (1, "#e8d8a8")])]
    body = [span_rect(0, h, "url(#hbg)")]
    body += _step_card(10, 1, [("ボタンを おすと", INK), ("ぼうが のびる!", RED), ("はなすと たおれるよ", INK)],
                       _pic_grow, defs)
    body += _step_card(148, 2, [("ぼうが つぎの木に", INK), ("とどけば せいこう!", RED), ("わたって 1本", INK)],
                       _pic_cross, defs)
    body += _step_card(286, 3, [("みじかくても", INK), ("ながすぎても", INK), ("おちちゃうよ!", RED)],
                       _pic_fall, defs)
    body += [rect(62, 426, 196, 34, WHITE, rx=17, stroke=ORANGE, stroke_width=2),
             text(160, 448, "タッチして はじめよう", 13, ORANGE_DARK, weight=0.5)]
    return page(w, h, body, "".join(defs))


def howto_top():
    """howto1_1.png (320 x 300 at (160, 564): y 414 ... 714, under the lower
    picture up to 472): the page title at y 528 with the goal of the game
    under it, sky and leaves above for taller windows."""
    w, h = 320, 300
    Y = lambda y: 714 - y  # noqa: E731
    # the sky reaches the lower picture's top colour where that picture begins (y 472)
    defs = linear("htop", 0, 0, 0, h, [(0, "#5fb2dc"), (0.5, "#a8dcec"), (Y(472) / h, "#cfeaf2"), (1, "#cfeaf2")])
    body = [span_rect(0, h, "url(#htop)"), sky_cloud(50, Y(580), 0.9), sky_cloud(272, Y(560), 0.7),
            canopy(0, 96, 140, seed=3),
            ribbon(160, Y(528), 170, "あそびかた", face=RED, size=19),
            text(160, Y(486), "50本の 木を わたりきろう!", 12, INK, weight=0.45),
            embed(squirrel(-5, 2), 268, Y(504), 0.55), embed(hero(*STAND), 30, Y(506), 0.9)]
    return page(w, h, body, defs)


def howto1_frames():
    return {"howto1_0.png": howto_bottom(), "howto1_1.png": howto_top()}


# --- sound settings (sound1) ---------------------------------------------------------------

def sound_panel():
    """Sound panel (300 x 260 centred on the window). From its top-left: the
    level number at (150, 148.5) in a window on a slider scale of eleven
    steps that runs to the down and up buttons (x 56 and 244 on that line),
    the back button at (150, 221)."""
    w, h = 300, 260
    body = panel(w, h, "サウンド", title_col=BLUE)
    body += [icon_speaker(96, 58, 22, BLUE_DARK, waves=2),
             text(160, 63, "おとの おおきさ", 13, INK, weight=0.45),
             rect(56, 143, 188, 11, "#e8d5b5", rx=5.5), rect(56, 145, 188, 5, "#d4b98e", rx=2.5)]
    for i in range(11):
        x = 62 + i * 17.6
        body.append(line(x, 132 - (3 if i % 5 == 0 else 0), x, 138, "#c9a878", 1.4))
    body += [rect(108, 116, 84, 65, WHITE, rx=12, stroke="#e8c9a0", stroke_width=2),
             text(150, 196, "0 ～ 10", 8, GREY_DARK, weight=0.3)]
    return document(w, h, body)


def volume_button(up):
    icon = group([icon_speaker(24, 26, 20, WHITE, waves=2 if up else 0, mute=False),
                  text(43, 33, "+" if up else "−", 17, WHITE, font="Comfortaa", weight=1.2)])
    return round_button(56, ORANGE if up else BLUE, ORANGE_DARK if up else BLUE_DARK, icon)


def sound1_frames():
    return {"bg_sound.png": sound_panel(), "btn_soundup.png": volume_button(True),
            "btn_sounddown.png": volume_button(False),
            "btn_privacy_sound.png": pill(124, 32, WHITE, "#c8b8a8", "プライバシーポリシー", 9.5, label_col=BLUE_DARK)}


# --- name registration (kestrin1) --------------------------------------------------------------

def entry_panel():
    """Registration panel (300 x 262 centred on the window): the title across
    its top edge, the explanation, then room for the edit box (centre 95 from
    the top), the privacy button (183) and the entry button (227)."""
    w, h = 300, 262
    body = panel(w, h, "なまえを とうろく", title_col=LEAF_DARK)
    body += [text(w / 2, 42, "ランキングに のる なまえを", 11, INK, weight=0.4),
             text(w / 2, 58, "8もじまで いれてね", 11, INK, weight=0.4),
             embed(squirrel(), 252, 16, 0.5), sparkle(30, 30, 4, YELLOW), sparkle(268, 140, 3.5, YELLOW),
             line(30, 160, 270, 160, "#e8c9a0", 1.6, stroke_dasharray="5 4")]
    return document(w, h, body)


def name_box():
    """Background of the name edit box, at its full size (268 x 63): rounded
    corners of 12 and even 2.5-unit edges, so that it can also be stretched
    as a nine-slice."""
    w, h = 268, 63
    return document(w, h, [rect(1.25, 1.25, w - 2.5, h - 2.5, WHITE, rx=12, stroke=ORANGE, stroke_width=2.5)])


def kestrin1_frames():
    return {"bg_entry.png": entry_panel(), "btn_name.png": name_box(),
            "btn_entry.png": pill(170, 48, LEAF, LEAF_DARK, "とうろく", 19, outline=LEAF_DARK,
                                  icon=icon_arrow(144, 22, 16, 1)),
            "btn_privacy.png": pill(200, 30, WHITE, "#c8b8a8", "プライバシーポリシー", 11, label_col=BLUE_DARK)}
