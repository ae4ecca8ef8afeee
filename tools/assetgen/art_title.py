"""Pictures of the title screen (its artwork, the game-start and ranking
buttons, the fold-out menu, the maker and consent buttons, the placeholder
under the icon strip), of the full-screen house ad's bottom bar and of the
maker panel.

Every function returns an SVG document in design units. Positions in the
comments are screen positions (y up) of the layouts that show them.
"""

from art_game import pill, tree
from art_hero import hero, squirrel
from art_menus import embed
from art_screens import (page, span_rect, backdrop, canopy, ground, hills, icon_apps, label_pill, icon_book, icon_bubble, icon_camera,
                         icon_close, icon_crown, icon_friends, icon_house, icon_menu, icon_play, icon_share,
                         icon_shield, icon_speaker, icon_star, plate, ribbon, round_button, round_trees,
                         sky_cloud, sunbeams)
from palette import (BLUE, BLUE_DARK, CREAM, GREY, GREY_DARK, INK, LEAF, LEAF_DARK, ORANGE, ORANGE_DARK, RED,
                     RED_DARK, WHITE, WOOD, WOOD_DARK, WOOD_LIGHT, YELLOW)
from svg import circle, document, ellipse, group, linear, path, rect, sparkle, text

TITLE_TOP = 714.0  # screen y of the backdrop's top edge
PINK, PINK_DARK = "#e86a9a", "#a83a68"


# --- the title artwork ---------------------------------------------------------------------

def _logo(cx, base):
    """The game's name over a stick, with leaves (screen space, y down)."""
    body = [rect(cx - 132, base + 6, 264, 9, "#6a4020", rx=4.5), rect(cx - 132, base + 5, 264, 6, "#8b5a2b", rx=3),
            rect(cx - 128, base + 6, 256, 1.6, "#c08a4e", rx=0.8)]
    for x, flip in ((cx - 124, 1), (cx + 118, -1)):
        body.append(path(f"M{x},{base + 6} q{8 * flip},-12 {18 * flip},-10 q{-4 * flip},10 {-18 * flip},10 Z",
                         fill=LEAF, stroke=LEAF_DARK, stroke_width=1))
    body += [text(cx, base, "TREELINE", 46, WHITE, outline="#5a3214", outline_width=4.2, weight=1.6, spacing=1),
             text(cx, base, "TREELINE", 46, "url(#tlg)", weight=1.6, spacing=1),
             rect(cx - 62, base + 20, 124, 22, RED, rx=11, stroke=WHITE, stroke_width=1.6),
             text(cx, base + 36, "のばして わたろう!", 12, WHITE, weight=0.5)]
    for x, y, r in ((cx - 140, base - 38, 6), (cx + 138, base - 30, 5), (cx + 96, base - 46, 3.5)):
        body.append(sparkle(x, y, r, WHITE))
    return group(body)


def title_backdrop():
    """bg_title_0.png (256 x 240 at y 564) and bg_title_1.png (256 x 380 at
    y 235.5), both at scale 1.25: together y = -2 ... 714, the lower picture
    (drawn above) overlapping the upper from 414 to 473. The name stands at
    y 380 ... 440, the buttons at 288 and 226 over open woods, a crossing
    (two trees, the stick, the hero, the squirrel) below them at y 70 ...
    200, the ground from y 72 down."""
    t = TITLE_TOP
    Y = lambda y: t - y  # noqa: E731
    defs = (linear("tsky", 0, 0, 0, t, [(0, "#4aa6d8"), (0.5, "#9fd8ee"), (0.8, "#e4f4e8"), (1, "#fff0c8")])
            + linear("tlg", 0, Y(440), 0, Y(396), [(0, "#fff8d8"), (0.55, "#ffd35c"), (1, "#f08a2c")]))
    body = [span_rect(0, t + 4, "url(#tsky)"), sunbeams(70, Y(520), 16, 380, 0.08),
            circle(70, Y(520), 36, "#fff3c0", opacity=0.45), circle(70, Y(520), 24, "#ffd86b")]
    for x, y, s in ((170, 600, 1.1), (268, 540, 0.9), (40, 460, 0.7), (292, 340, 0.8), (24, 320, 0.6)):
        body.append(sky_cloud(x, Y(y), s))
    body += [hills(Y(262), 34, 4, "#b9dc8e", Y(-10), 20),
             round_trees(Y(252), 10, 13, "#9ccd6a", "#b4dc84", "#8a6a44", 10),
             hills(Y(190), 24, 5, "#86bf5a", Y(-10), -10),
             round_trees(Y(180), 9, 17, "#6aa84a", "#84bf5e", "#7a5634", 22, trunk_h=30),
             span_rect(Y(150), 160, "#4f8a3c"),
             round_trees(Y(124), 7, 19, "#578f3e", None, "#6a4a2c", 30, trunk_h=40)]
    # the crossing
    top = Y(160)
    body += [embed(tree(38, 100), 92, top), embed(tree(34, 100), 198, top),
             rect(130, top - 2.2, 68, 2.4, "#8b5a2b"), rect(130, top - 2.2, 68, 0.8, "#c08a4e"),
             embed(hero(((10, 34), (21, 34)), ((19, 25.5), (11, 26))), 150, top - 2.2 - 34 * 1.1, 1.1),
             embed(squirrel(-5, 2), 204, top - 58 * 0.62, 0.62)]
    body.append(ground(Y(74), Y(-6)))
    body.append(canopy(0, Y(612), Y(552), seed=1))
    body.append(_logo(160, Y(402)))
    return backdrop(body, t, {"bg_title_0.png": (564, 240), "bg_title_1.png": (235.5, 380)}, defs)


# --- title buttons -----------------------------------------------------------------------------

def sign_button(w, h, face, lip, inner, icon, label, label_col=CREAM, outline=WOOD_DARK):
    """A wooden sign like the play screen's menu sign; `icon` centred in the
    upper part, `label` below. Light faces, so that a grey tint shows."""
    body = [rect(1, 3, w - 2, h - 3, lip, rx=9), rect(1, 1, w - 2, h - 4, face, rx=9),
            rect(4, 4, w - 8, h - 10, inner, rx=6),
            circle(8, 7, 1.5, "#5e3518"), circle(w - 8, 7, 1.5, "#5e3518"), icon,
            text(w / 2, h - 11, label, 8.5, label_col, outline=outline, outline_width=1.1, weight=0.35)]
    return document(w, h, body)


def squirrel_head(cx, cy, s):
    """The mascot's head alone (the maker's sign)."""
    k = s / 20.0
    return group([
        path(f"M{cx - 8 * k},{cy - 5 * k} L{cx - 9 * k},{cy - 14 * k} L{cx - 2 * k},{cy - 8 * k} Z", fill="#d9822b",
             stroke=INK, stroke_width=0.8 * k),
        path(f"M{cx + 3 * k},{cy - 8 * k} L{cx + 7 * k},{cy - 15 * k} L{cx + 9 * k},{cy - 5 * k} Z", fill="#d9822b",
             stroke=INK, stroke_width=0.8 * k),
        circle(cx, cy, 10 * k, "#d9822b", stroke=INK, stroke_width=0.9 * k),
        ellipse(cx - 4 * k, cy + 4 * k, 5.5 * k, 4.2 * k, "#f7ddb5"),
        ellipse(cx - 5 * k, cy - 1.5 * k, 1.6 * k, 2 * k, INK), ellipse(cx + 3 * k, cy - 1.5 * k, 1.6 * k, 2 * k, INK),
        ellipse(cx - 8 * k, cy + 2.6 * k, 1.3 * k, 1 * k, INK),
        ellipse(cx + 5.2 * k, cy + 3.5 * k, 1.8 * k, 1.1 * k, "#f59a8a", opacity=0.8)])


def ad_placeholder():
    """Under the icon strip (320 x 68 at (160, 34)) until its page has loaded."""
    w, h = 320, 68
    body = [rect(3, 8, w - 6, h - 9, WOOD_DARK, rx=10), rect(6, 11, w - 12, h - 15, "#fff8ea", rx=8),
            rect(10, 1, 96, 18, ORANGE, rx=9), text(58, 14, "おすすめアプリ", 9, WHITE, weight=0.4)]
    for i in range(5):
        x = 38 + i * 61
        body.append(rect(x - 19, 22, 38, 38, "#efe2cc", rx=9))
    body.append(text(w / 2, 46, "よみこみちゅう…", 11, GREY_DARK, weight=0.35))
    return document(w, h, body)


def title1_frames():
    f = title_backdrop()
    f.update({
        "btn_gamestart.png": label_pill(214, 58, LEAF, LEAF_DARK, "ゲームスタート", 20, icon=play_disc(30, 27),
                                        dx=12),
        "btn_ranking.png": label_pill(190, 50, ORANGE, ORANGE_DARK, "ランキング", 18,
                                      icon=icon_crown(32, 22, 22, YELLOW, ORANGE_DARK), dx=10),
        "btn_menu_title.png": sign_button(62, 54, WOOD_LIGHT, WOOD_DARK, "#e0a468", icon_menu(31, 21, 20, CREAM),
                                          "メニュー"),
        "btn_trindle.png": sign_button(62, 54, WOOD_LIGHT, WOOD_DARK, "#e0a468", squirrel_head(31, 22, 22),
                                       "つくったひと"),
        "btn_sound.png": round_button(46, BLUE, BLUE_DARK, icon_speaker(23, 17, 19), "サウンド", 6.5),
        "btn_tutorial.png": round_button(46, LEAF, LEAF_DARK, icon_book(23, 17, 20), "あそびかた", 6.5),
        "btn_review.png": round_button(46, YELLOW, "#c0901a", icon_star(23, 17, 20, WHITE), "レビュー", 6.5),
        "btn_share.png": round_button(46, PINK, PINK_DARK, icon_share(23, 17, 18), "シェア", 6.5),
        "btn_gdpr.png": round_button(44, GREY, GREY_DARK, icon_shield(22, 16, 17, WHITE, GREY_DARK), "せってい", 6.5),
        "ad_loading.png": ad_placeholder(),
    })
    return f


def play_disc(x, y):
    return circle(x, y, 11, WHITE) + icon_play(x + 1, y, 14, LEAF_DARK)


# --- the house ad's bar (production1) ------------------------------------------------------------

def advert_bar():
    """Bottom bar of the full-screen house ad (320 x 50), its top edge at
    y 50; the close button sits at its middle (160, 22.5)."""
    w, h = 320, 50
    body = [rect(0, 0, w, h, WOOD), rect(0, 0, w, 4, WOOD_DARK), rect(0, 4, w, 2, WOOD_LIGHT),
            rect(0, h - 6, w, 6, WOOD_DARK)]
    for x in (16, 304):
        body.append(circle(x, 25, 2.2, "#5e3518"))
    body += [rect(26, 15, 40, 18, ORANGE, rx=9), text(46, 28, "PR", 11, WHITE, weight=0.5),
             sparkle(270, 16, 4, YELLOW), sparkle(284, 32, 3, YELLOW)]
    return document(w, h, body)


def production1_frames():
    return {"bg_trindle_app_advert.png": advert_bar(),
            "btn_advert_close.png": pill(150, 38, GREY, GREY_DARK, "とじる", 16, outline=GREY_DARK,
                                         icon=icon_close(28, 17, 14))}


# --- the maker panel (develop1) ---------------------------------------------------------------

def develop_panel():
    """The maker panel (320 x 608 at (160, 304): y 0 ... 608). A card from
    y 170 to 485 with the maker's sign and a word to the player (close
    button at its top-right corner, (296, 469)); the app-list button below
    it at y 122; a bottom band y 0 ... 50 for the three page buttons (x 24,
    74, 124) and the site button (279, 28)."""
    w, h = 320, 608
    Y = lambda y: h - y  # noqa: E731
    # dark at the top edge, so that the black panel above it on taller
    # windows shows no seam
    defs = linear("dsky", 0, 0, 0, h, [(0, "#000000"), (0.2, "#2f5a2a"), (0.6, "#3f7431"), (1, "#26401f")])
    body = [span_rect(0, h, "url(#dsky)")]
    for i in range(8):
        body.append(circle(160, Y(330), 220 - i * 22, WHITE, opacity=0.025))
    body += [round_trees(Y(150), 8, 18, "#2f5a2a", None, "#1f3a1a", 8, trunk_h=40),
             ribbon(160, Y(528), 180, "つくったひと", face=ORANGE, tail=ORANGE_DARK, size=16)]
    body.append(group(plate(288, 315, face=CREAM, rim=ORANGE, radius=18), transform=f"translate(16,{Y(485)})"))
    body += [circle(160, Y(392), 58, "#fbe3b0"), circle(160, Y(392), 50, "#fff4dc"),
             embed(tree(24, 40), 124, Y(392) - 8), embed(tree(28, 48), 168, Y(392) - 16),
             rect(112, Y(392) + 30, 96, 8, LEAF_DARK, rx=4),
             embed(hero(((13, 34), (18, 34)), ((11.5, 26), (19.5, 26))), 124, Y(392) - 8 - 27.2, 0.8),
             embed(squirrel(), 165, Y(392) - 16 - 43.5, 0.75),
             text(160, Y(306), "TREELINE", 26, ORANGE_DARK, weight=0.9, spacing=1.2),
             text(160, Y(289), "games", 11, WOOD_DARK, weight=0.35, spacing=2.5),
             text(160, Y(256), "あそんでくれて ありがとう!", 12, INK, weight=0.45),
             text(160, Y(236), "ほかの ゲームも あそんでみてね", 10.5, INK, weight=0.35),
             sparkle(44, Y(450), 6, YELLOW), sparkle(276, Y(330), 5, YELLOW), sparkle(52, Y(300), 4, YELLOW)]
    body += [span_rect(Y(52), 52, "#1f3319"), span_rect(Y(52), 3, "#4e8a2c"),
             text(197, Y(19), "フォローしてね", 9, "#cfe8b8", weight=0.3)]
    return page(w, h, body, defs)


def develop1_frames():
    return {
        "bg_develop.png": develop_panel(),
        "btn_trindle_app.png": label_pill(224, 56, ORANGE, ORANGE_DARK, "アプリいちらん", 18,
                                          icon=icon_apps(32, 25, 20), dx=10),
        "btn_trindle_hp.png": label_pill(78, 40, LEAF, LEAF_DARK, "サイト", 12, icon=icon_house(16, 18, 14), dx=8),
        "btn_develop_close.png": round_button(40, RED, RED_DARK, icon_close(20, 19, 18)),
        "btn_trindle_twitter.png": round_button(44, "#4aa6e8", "#2a70a8", icon_bubble(22, 21, 22, WHITE, "#2a70a8")),
        "btn_trindle_insta.png": round_button(44, "#d0508a", "#8a2a5a", icon_camera(22, 21, 22, WHITE, "#8a2a5a")),
        "btn_trindle_face.png": round_button(44, "#4a64b0", "#2a3a78", icon_friends(22, 21, 22)),
    }
