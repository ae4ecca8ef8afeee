"""Contact sheets of the atlases and mock screens that place frames where the
play screens put them (design units, y up, window 320 x 568)."""

import os

from PIL import Image, ImageDraw

import atlas

S = 2  # pixels per unit
W, H = 320, 568

# atlas base name -> property list (resource name); filled by make_assets
PLISTS = {}
LAYOUTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scene", "layouts")


def _untrimmed(f):
    """The frame as the game sees it: its kept pixels inside the source size."""
    sw, sh = round(f.source[0]), round(f.source[1])
    img = Image.new("RGBA", (sw, sh), (0, 0, 0, 0))
    kx, ky, kw, kh = f.kept
    img.paste(f.image.crop((kx, ky, kx + kw, ky + kh)), (round(f.at[0] + kx), round(f.at[1] + ky)))
    return img


def contact_sheets(pages, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for base, frames in pages.items():
        cells = []
        for f in sorted(frames, key=lambda f: f.name):
            img = f.image.crop((f.kept[0], f.kept[1], f.kept[0] + f.kept[2], f.kept[1] + f.kept[3]))
            if img.size[1] > 400:
                img = img.resize((max(1, img.size[0] * 400 // img.size[1]), 400))
            cells.append((f.name, img))
        width = 1200
        x = y = row = 0
        spots = []
        for name, img in cells:
            cw, ch = max(img.size[0], 110) + 10, img.size[1] + 24
            if x + cw > width:
                x, y, row = 0, y + row, 0
            spots.append((x, y, name, img))
            x += cw
            row = max(row, ch)
        sheet = Image.new("RGBA", (width, y + row), (236, 230, 220, 255))
        d = ImageDraw.Draw(sheet)
        for sx, sy, name, img in spots:
            for cx in range(0, img.size[0], 10):
                for cy in range(0, img.size[1], 10):
                    if (cx + cy) // 10 % 2:
                        d.rectangle([sx + cx, sy + cy, sx + cx + 9, sy + cy + 9], fill=(214, 206, 196, 255))
            sheet.alpha_composite(img, (sx, sy))
            d.text((sx, sy + img.size[1] + 4), name, fill=(60, 40, 20, 255))
        atlas.save_png(sheet.convert("RGB"), os.path.join(out_dir, f"sheet_{base}.png"))


class Screen:
    """A mock screen drawn with PIL, also written as a layout for the real
    renderer (tools/scene)."""

    def __init__(self, pages, *bases):
        self.pages = pages
        self.frames = {f.name: f for b in bases for f in pages[b]}
        self.img = Image.new("RGBA", (W * S, H * S), (0, 0, 0, 255))
        self.ops = [f"atlas {PLISTS[b]}" for b in bases]

    def load(self, base):
        self.frames.update({f.name: f for f in self.pages[base]})
        self.ops.append(f"atlas {PLISTS[base]}")

    def label(self, font, x, y, scale, rgb, text, anchor_x=0.5):
        """Only in the layout: the mock has no text renderer."""
        self.ops.append(f"label Image/font/{font} {x:g} {y:g} {scale:g} {rgb[0]} {rgb[1]} {rgb[2]} {anchor_x:g} {text}")

    def put(self, name, x, y, scale=1.0, anchor=(0.5, 0.5), flip=False, opacity=1.0):
        self.ops.append(f"sprite {name} {x:g} {y:g} {scale:g} {1 if flip else 0}")
        img = _untrimmed(self.frames[name])
        if scale != 1.0:
            img = img.resize((max(1, round(img.size[0] * scale)), max(1, round(img.size[1] * scale))),
                             Image.BILINEAR)
        if flip:
            img = img.transpose(Image.FLIP_LEFT_RIGHT)
        if opacity < 1.0:
            a = img.getchannel("A").point(lambda v: int(v * opacity))
            img.putalpha(a)
        px = round(x * S - anchor[0] * img.size[0])
        py = round((H - y) * S - (1 - anchor[1]) * img.size[1])
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        layer.paste(img, (px, py))
        self.img.alpha_composite(layer)

    def shade(self, alpha):
        self.ops.append(f"shade {alpha}")
        self.img.alpha_composite(Image.new("RGBA", self.img.size, (0, 0, 0, alpha)))

    def save(self, path):
        atlas.save_png(self.img.convert("RGB"), path)
        os.makedirs(LAYOUTS, exist_ok=True)
        name = os.path.splitext(os.path.basename(path))[0].replace("mock_", "")
        with open(os.path.join(LAYOUTS, name + ".txt"), "w", encoding="utf-8", newline="\n") as fh:
            fh.write("\n".join(self.ops) + "\n")


def _play(pages, night, trees, stick_len=0):
    s = Screen(pages, "game1@2x", "game2@2x", "bg_game2@2x" if night else "bg_game1@2x", "common1@2x")
    bg, sky = ("bg_game_night_1.png", "bg_game_night_0.png") if night else ("bg_game_1.png", "bg_game_0.png")
    by, sy = (640 - 561, 640 - 305.5) if night else (640 - 467, 640 - 216)
    for x in (160 - 40, 160 - 40 + 319):
        s.put(sky, x, sy, 1.25)
    for x in (160 - 40, 160 - 40 + 319):
        s.put(bg, x, by, 1.25)
    s.put("tree00.png", -2, 173)
    for name, x in trees:
        s.put(name, x, 172.6)
    if stick_len:
        s.ops.append(f"stick {stick_len}")
        f = s.frames["stick.png"]
        img = _untrimmed(f).crop((0, 0, f.kept[2], stick_len * S)).rotate(-90, expand=True)
        s.img.alpha_composite(img, (21 * S, (H - 171) * S - img.size[1] + 4))
    s.put("player.png", 10, 188)
    s.put("footer.png", 160, 34)
    s.put("game_header.png", 160, H + 72 - 112.5)
    s.put("header_boaed.png", 160, H + 72 - 160.5)
    s.label("score.fnt", 147, H + 72 - 170.5, 0.53333336, (0, 0, 0), "12")
    s.put("btn_menu_game.png", 294, H + 72 - 174)
    s.put("btn_menu_game_rope.png", 295, H + 72 - 142.5)
    s.put("btn_nobasu.png", 167, 50.5)
    return s


def mock_screens(pages, out_dir):
    kinds = ["tree%02d.png" % k for k in range(1, 16)]
    day = _play(pages, False, [(kinds[9], 150)], stick_len=100)
    day.put("game_risu_0.png", 300, 20)
    day.put("game_newrecord.png", 300 - 23 - 3, 20 - 29 + 62)
    day.put("game_stare_0.png", 300 - 23 + 0.5, 20 - 29 + 67)
    day.save(os.path.join(out_dir, "mock_play_day.png"))

    night = _play(pages, True, [(kinds[0], 230)])
    night.put("start.png", 160, 298)
    night.save(os.path.join(out_dir, "mock_play_night.png"))

    for sheet, names in (("trees_narrow", kinds[:8]), ("trees_middle", kinds[8:12] + ["tree_end.png"]),
                         ("trees_wide", kinds[12:])):
        row = _play(pages, False, [])
        x = 28
        for name in names:
            wdt = pages_width(pages, name)
            row.put(name, x + wdt / 2, 172.6)
            x += wdt + 4
        row.save(os.path.join(out_dir, f"mock_{sheet}.png"))

    pause = _play(pages, False, [(kinds[5], 200)])
    pause.shade(200)
    pause.put("bg_menu.png", 160, H / 2)
    pause.put("btn_continue_menu.png", 160, H / 2 + 38, 1.25)
    pause.put("btn_retry_menu.png", 160, H / 2 - 32, 1.25)
    pause.put("btn_title_menu.png", 160, H / 2 - 102, 1.25)
    pause.put("bg_housead_2.png", 160, 80)
    pause.save(os.path.join(out_dir, "mock_pause.png"))

    cont = _play(pages, True, [(kinds[0], 200)])
    cont.shade(200)
    cont.put("bg_reward_ad_1.png", 160, 295, 1.25)
    cont.put("btn_reward_ad_yes.png", 100, 247)
    cont.put("btn_reward_ad_no.png", 220, 247)
    cont.save(os.path.join(out_dir, "mock_continue.png"))

    for base, pic, y, by in (("clear1@2x", "bg_congratulations.png", 348, 126),
                             ("clear3@2x", "bg_congratulations_pro2.png", 348, 126),
                             ("clear2@2x", "bg_congratulations_pro.png", 348, 126),
                             ("clear4@2x", "bg_congratulations_lv99.png", 327, 96)):
        c = _play({**pages}, base != "clear1@2x" and base != "clear4@2x", [(kinds[3], 200)])
        c.load(base)
        c.shade(200)
        c.put(pic, 160, y)
        c.put("btn_result.png", 160, by)
        c.save(os.path.join(out_dir, f"mock_{base.split('@')[0]}.png"))

    def td(y):  # top-down layout of the result screens
        return 640 - y

    r = _play(pages, False, [(kinds[3], 200)])
    r.load("result1@2x")
    r.load("result2@2x")
    r.shade(200)
    r.put("bg_result.png", 156.5, td(290.5))
    r.put("btn_title.png", 85, td(458), 1.25)
    r.put("btn_retry.png", 235, td(458), 1.25)
    r.put("bg_housead_2.png", 160, td(558.5))
    r.put("newrecord_stare_0.png", 277, td(268), 0.8)
    r.put("newrecord_stare_0.png", 43, td(268), 0.8, flip=True)
    r.put("result_0.png", 221, td(341))
    r.put("result_best_0.png", 249, td(398))
    r.put("result_title_0.png", 160, td(267))
    r.label("score.fnt", 130, td(335), 1, (0, 0, 0), "37")
    r.label("score.fnt", 196, td(393), 2 / 3, (0, 0, 0), "42")
    r.save(os.path.join(out_dir, "mock_result.png"))

    n = _play(pages, False, [(kinds[3], 200)])
    n.load("result1@2x")
    n.load("result2@2x")
    n.shade(200)
    n.put("bg_newrecord.png", 160, td(242))
    n.put("newrecord_stare_0.png", 268, td(266), 0.8)
    n.put("newrecord_stare_0.png", 52, td(266), 0.8, flip=True)
    n.put("newrecord_0.png", 205, td(278))
    n.put("title_newrecord.png", 161, td(191))
    n.label("score.fnt", 128, td(269), 1, (0, 0, 0), "43")
    n.put("bg_rankup.png", 160, td(469))
    n.put("newrecord_stare_1.png", 269, td(448), 0.8)
    n.put("newrecord_stare_1.png", 50, td(448), 0.8, flip=True)
    n.put("rankup_arrows0.png", 160, td(491))
    n.label("score.fnt", 160, td(452), 0.63, (0, 0, 0), "1234")
    n.label("score.fnt", 160, td(532), 0.63, (0, 0, 0), "2345")
    for i in range(8):
        n.put("game_risu_%d.png" % (i % 4), 23 + 39 * i, td(610.5))
    n.save(os.path.join(out_dir, "mock_newrecord.png"))

    e = _play(pages, False, [(kinds[3], 200)])
    e.load("result1@2x")
    e.load("result2@2x")
    e.shade(200)
    e.put("rank_loading_2.png", 160, td(412))
    e.put("rank_load_error.png", 160, td(403) - 70)
    e.put("btn_road_retry.png", 80, td(524))
    e.put("btn_next.png", 240, td(524))
    e.save(os.path.join(out_dir, "mock_rank_loading.png"))


def pages_width(pages, name):
    for frames in pages.values():
        for f in frames:
            if f.name == name:
                return f.source[0] / S
    raise KeyError(name)
