"""Mock screens of the Lv99 and challenge modes (docs/assets/mock_*.png) and
their layouts for tools/scene.

Unlike the other mocks these draw every node in the order of its z-order
(its tag), as the game does, so a picture the game puts behind another is
drawn behind it here too; equal z-orders keep the order they were added in.
Bitmap-font labels are drawn with the committed fonts of assets/Image/font;
system-font labels (names, class names) are drawn in the mock only, in the
rounded face, because the test scene has no system fonts.
"""

import os

from PIL import Image, ImageFont

import gallery
from gallery import H, S, Screen

HERE = os.path.dirname(os.path.abspath(__file__))
FONT_DIR = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "Image", "font"))
SYSTEM_FACE = "/usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf"

_fonts = {}


def _bmfont(name):
    """Glyphs and line height of one committed bitmap font (pixels)."""
    if name not in _fonts:
        glyphs, line_h = {}, 0
        page = None
        with open(os.path.join(FONT_DIR, name), encoding="utf-8") as fh:
            for raw in fh:
                kind, *fields = raw.split()
                kv = dict(f.split("=", 1) for f in fields if "=" in f)
                if kind == "common":
                    line_h = int(kv["lineHeight"])
                elif kind == "page":
                    page = Image.open(os.path.join(FONT_DIR, kv["file"].strip('"'))).convert("RGBA")
                elif kind == "char":
                    glyphs[int(kv["id"])] = {k: int(kv[k]) for k in ("x", "y", "width", "height", "xoffset",
                                                                       "yoffset", "xadvance")}
        _fonts[name] = (glyphs, line_h, page)
    return _fonts[name]


class ZScreen:
    """A mock screen whose nodes are drawn in z-order at save()."""

    def __init__(self, pages, *bases):
        self.screen = Screen(pages, *bases)
        self.nodes = []

    def load(self, base):
        self.screen.load(base)

    def _add(self, z, fn):
        self.nodes.append((z, len(self.nodes), fn))

    def put(self, z, name, x, y, scale=1.0, flip=False):
        self._add(z, lambda: self.screen.put(name, x, y, scale, flip=flip))

    def shade(self, z, alpha):
        self._add(z, lambda: self.screen.shade(alpha))

    def stick(self, z, length):
        def draw():
            s = self.screen
            s.ops.append(f"stick {length}")
            f = s.frames["stick.png"]
            img = gallery._untrimmed(f).crop((0, 0, f.kept[2], round(length * S))).rotate(-90, expand=True)
            s.img.alpha_composite(img, (21 * S, (H - 171) * S - img.size[1] + 4))
        self._add(z, draw)

    def label(self, z, font, x, y, scale, rgb, text, anchor_x=0.5):
        """A bitmap-font label anchored at (anchor_x, 0.5), as the game makes them."""
        def draw():
            self.screen.label(font, x, y, scale, rgb, text, anchor_x)
            glyphs, line_h, page = _bmfont(font)
            width = sum(glyphs[ord(c)]["xadvance"] for c in text if ord(c) in glyphs)
            k = scale  # label pixels -> screen pixels (both at 2 per unit)
            left = x * S - anchor_x * width * k
            top = (H - y) * S - 0.5 * line_h * k
            pen = 0
            for c in text:
                g = glyphs.get(ord(c))
                if not g:
                    continue
                if g["width"] and g["height"]:
                    img = page.crop((g["x"], g["y"], g["x"] + g["width"], g["y"] + g["height"]))
                    img = img.resize((max(1, round(g["width"] * k)), max(1, round(g["height"] * k))), Image.BILINEAR)
                    tint = Image.new("RGBA", img.size, tuple(rgb) + (255,))
                    tint.putalpha(img.getchannel("A"))
                    layer = Image.new("RGBA", self.screen.img.size, (0, 0, 0, 0))
                    layer.paste(tint, (round(left + (pen + g["xoffset"]) * k), round(top + g["yoffset"] * k)))
                    self.screen.img.alpha_composite(layer)
                pen += g["xadvance"]
        self._add(z, draw)

    def text(self, z, x, y, size, text, anchor_x=0.5, rgb=(0, 0, 0)):
        """A system-font label (mock only), anchored at (anchor_x, 0.5)."""
        def draw():
            from PIL import ImageDraw

            face = ImageFont.truetype(SYSTEM_FACE, round(size * S))
            anchor = "lm" if anchor_x == 0 else "mm"
            d = ImageDraw.Draw(self.screen.img)
            d.text((x * S, (H - y) * S), text, font=face, fill=tuple(rgb) + (255,), anchor=anchor,
                   stroke_width=1, stroke_fill=tuple(rgb) + (255,))
        self._add(z, draw)

    def save(self, path):
        for _z, _i, draw in sorted(self.nodes, key=lambda n: (n[0], n[1])):
            draw()
        self.screen.save(path)


# --- Lv99 -----------------------------------------------------------------------------

def _lv99(pages, tree, level, signs, speed=None, danger=False, checkpoint=False):
    """Lv99 play: level board showing `level`, the rule signs `signs` stacked
    in their order, the speed plate when `speed` is given."""
    s = ZScreen(pages, "game1@2x", "game2@2x", "bg_game1@2x", "common1@2x")
    top = H + 72
    for i, x in enumerate((160, 479)):
        s.put(0 + i, "bg_game_0.png", x, 640 - 216, 1.25)
        s.put(2 + i, "bg_game_1.png", x, 640 - 467, 1.25)
    s.put(4, "tree00.png", -2, 173)
    s.put(5, tree[0], tree[1], 172.6)
    s.put(170, "player.png", 10, 188)
    s.put(171, "game_header.png", 160, top - 112.5)
    s.put(172, "bg_lv99_lv.png", 160, top - 162)
    if checkpoint:
        s.put(173, "save.png", 281, 72)
    if speed:
        s.put(174, "bg_speed.png", 167, 95)
        s.label(175, "game.fnt", 174, 96, 0.6333, (0, 0, 0), f"{speed:.1f}")
    s.put(176, "footer.png", 160, 34)
    tags = {"lv99_feeling.png": 180, "lv99_stealth.png": 179, "lv99_left.png": 178, "lv99_right.png": 177}
    for n, name in enumerate(signs):
        s.put(tags[name], name, 40, 25 * n)
    s.put(182, "btn_nobasu.png", 167, 50.5)
    s.put(187, "btn_menu_game.png", 294, top - 174)
    s.put(188, "btn_menu_game_rope.png", 295, top - 142.5)
    lx = 170 if level <= 9 else 160 if level <= 99 else 152
    s.label(190, "game_lv.fnt", lx, top - 173, 1, (255, 255, 255), str(level), anchor_x=0)
    if danger:
        s.put(191, "danger.png", 160, top - 147)
    return s


# --- challenge --------------------------------------------------------------------------

SEASON_Y = {"spring": (453, 148.5), "summer": (407, 103), "evening": (506.5, 244), "winter": (461, 160)}
SEASON_BASE = {"spring": "bg_game3@2x", "summer": "bg_game4@2x", "evening": "bg_game5@2x", "winter": "bg_game6@2x"}


def _challenge(pages, season, tree, scores, names, out=False, start=False):
    """Challenge play; positions y from the top of the 640 layout, the head-up
    display from the window top (H + 72 - d)."""
    s = ZScreen(pages, "game1@2x", "game2@2x", SEASON_BASE[season], "common1@2x")
    ground_y, sky_y = SEASON_Y[season]
    hud = H + 72
    for i, x in enumerate((160, 480)):
        s.put(0 + i, f"bg_game_{season}_0.png", x, 640 - sky_y, 1.25)
        s.put(2 + i, f"bg_game_{season}_1.png", x, 640 - ground_y, 1.25)
    s.put(4, "tree00.png", -2, 640 - 467)
    s.put(5, tree[0], tree[1], 640 - 467.4)
    s.put(170, "player.png", 10, 640 - 452)
    s.put(171, "game_header.png", 160, hud - 112.5)
    s.put(182, "game_vs.png", 160, hud - 180)
    if out:
        s.put(175, "game_playerinfo2.png", 249, hud - 172)
    for i in (0, 1):
        x = 109 + 140 * i
        s.put(172 + i, "game_playerinfo1.png", x, hud - 172)
        if not (out and i == 1):
            s.put(183 + i, "game_player0.png", x - 46, hud - 189)
        s.label(176 + i, "score.fnt", x - 11, hud - 190, 0.75, (0, 0, 0), str(scores[i]))
        s.text(179 + i, x, hud - 162, 14, names[i])
    s.put(186, f"footer_{season}.png", 160, 640 - 606)
    s.put(187, "btn_nobasu.png", 167, 640 - 589.5)
    if start:
        s.put(191, "start.png", 160, 640 - 342)
    return s


def _announce(pages):
    s = ZScreen(pages, "common1@2x", "announce1@2x", "announce2@2x")
    td = lambda y: 640 - y  # noqa: E731
    s.put(0, "bg_announce_0.png", 160, td(181.5), 1.25)
    s.put(1, "bg_announce_1.png", 160, td(510), 1.25)
    s.put(9, "announce_vs.png", 160, td(380.5))
    s.put(2, "announce_info1.png", 160, td(296))
    s.put(3, "announce_info2.png", 160, td(467))
    s.put(8, "btn_vs_start.png", 160, td(572))
    for i, (cy, name, cls) in enumerate(((td(296), "たかはし", "ブロンズ１０級"), (td(467), "うどん", "ビギナー１級"))):
        left, bottom = 160 - 305 / 2, cy - 132 / 2
        s.text(4 + i, left + 200 - 95 * i, bottom + 132 - 49, 20, name)
        s.text(6 + i, left + 200 - 95 * i, bottom + 132 - 104, 20, cls)
    return s


def _result(pages, sides, scores, names, buttons, stars=None, banner=None):
    """The challenge result over a spring match. sides: result number of the
    player and the opponent (None: the star count instead); stars: (badge,
    filled, points to add, class name)."""
    s = _challenge(pages, "spring", ("tree10.png", 150), scores, names, out=scores[0] > scores[1])
    s.load("result3@2x")
    td = lambda y: 640 - y  # noqa: E731
    z = 192  # the result layer is one child of the play layer
    layer = []

    def put(tag, *a, **k):
        layer.append((tag, "put", a, k))

    def lab(tag, *a, **k):
        layer.append((tag, "label", a, k))

    def txt(tag, *a, **k):
        layer.append((tag, "text", a, k))

    layer.append((0, "shade", (200,), {}))
    put(1, "bg_result_challenge.png", 160, td(376), 1.25)
    if sides:
        for i, (n, e) in enumerate(zip(sides, (301, 411))):
            put(6 + i, f"bg_result_player{n}.png", 160, td(e + 22), 1.25)
            lab(23 + i, "score.fnt", 202, td(e + 11), 1.03334, (0, 0, 0), str(scores[i]))
            txt(20 + i, 133, td(e + 50), 18, names[i], anchor_x=0)
    if stars:
        n, filled, points, cls = stars
        put(2, "bg_result_star.png", 160, td(379), 1.25)
        put(3, f"result_star{n}.png", 100, td(310), 1.25)
        lab(4, "score.fnt", 207, td(311), 0.86667, (0, 0, 0), str(points))
        txt(5, 195, td(460), 24, cls)
        left, bottom = 160 - 320 * 1.25 / 2, td(379) - 160 * 1.25 / 2
        for i in range(filled):
            put(9 + i, f"result_star{n}.png", left + (60 + 50 * (i % 5)) * 1.25, bottom + (50 + 45 * (i // 5)) * 1.25,
                1.25)
    if banner:
        put(26, "result_rank_info.png", 160, td(379))
        txt(27, 160 - 135 + 135, td(379) - 75 + 118, 34, banner)
    for tag in buttons:
        put(tag, *{28: ("btn_title.png", 90, td(514), 1.25), 29: ("btn_retry.png", 231, td(514), 1.25),
                   30: ("btn_next.png", 160, td(517)), 32: ("bg_housead_2.png", 160, td(558.5))}[tag])
    for tag, kind, a, k in sorted(layer, key=lambda n: n[0]):
        getattr(s, kind)(z, *a, **k)
    return s


def mock_screens(pages, out_dir):
    def save(s, name):
        s.save(os.path.join(out_dir, f"mock_{name}.png"))

    save(_lv99(pages, ("tree13.png", 200), 35, ["lv99_feeling.png", "lv99_right.png"], speed=1.5, danger=True),
         "play_lv99")
    save(_lv99(pages, ("tree05.png", 250), 100, ["lv99_feeling.png", "lv99_stealth.png", "lv99_left.png"],
               checkpoint=True), "play_lv99_signs")
    save(_announce(pages), "announce")
    plays = (("spring", ("tree10.png", 150), (3, 3), False, True),
             ("summer", ("tree05.png", 220), (12, 12), False, False),
             ("evening", ("tree07.png", 160), (24, 18), True, False),
             ("winter", ("tree10.png", 250), (7, 7), False, False))
    for season, tree, scores, out, start in plays:
        save(_challenge(pages, season, tree, scores, ("Amy", "MOMO"), out=out, start=start), f"challenge_{season}")
    names = ("たかはし", "イグアナ")
    save(_result(pages, (1, 2), (30, 5), names, [30]), "challenge_win")
    save(_result(pages, (2, 1), (4, 9), names, [28, 29, 32]), "challenge_lose")
    save(_result(pages, (3, 3), (12, 12), names, [28, 29, 32]), "challenge_draw")
    save(_result(pages, None, (30, 5), names, [], stars=(1, 7, 12, "ビギナー８級")), "challenge_stars")
    save(_result(pages, None, (30, 5), names, [], stars=(2, 0, 2, "ルビー"), banner="ルビー"), "challenge_rankup")
