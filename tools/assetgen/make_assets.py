"""Regenerates every game resource under assets/ (see tools/README.md).

    make_assets.py [--only atlases|sides|marks|fonts|sounds|logo|icons] [--side NAME ...] [--sheets]

--sheets also writes contact sheets and mock screens to docs/assets/. --side NAME
(with --only sides) draws only the side pictures of that backdrop
(Image/wide/NAME_l.png and NAME_r.png; e.g. --side logo after the logo changed).
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

sys.path.insert(0, HERE)

import atlas  # noqa: E402
import svg  # noqa: E402


def render_frames(svgs):
    return [atlas.Frame(name, svg.render(doc)) for name, doc in sorted(svgs.items())]


def tree_frames():
    """Trees stand in the lower 171 units of a taller picture, so that a
    sprite centred at y = 172.6 (start tree: 173) has its top at y = 171."""
    import art_game

    table = art_game.tree_table()
    s = svg.SCALE
    out = []

    def add(name, width, source_h, goal=False):
        extra = 48.0 if goal else 0.0
        img = svg.render(art_game.tree(width, table["walkable_height"], extra, goal))
        src_h = source_h * s
        out.append(atlas.Frame(name, img, source=(width * s, src_h), at=(0.0, src_h - img.size[1])))

    add("tree00.png", table["start"], table["start_source_height"])
    for k, width in enumerate(table["kinds"][:15]):
        add(f"tree{k + 1:02d}.png", width, table["source_height"])
    add("tree_end.png", table["kinds"][15], table["source_height"], goal=True)
    return out


# Frames drawn with the play and result art that the information scene shows
# too; it loads none of those atlases, so they live in the common atlas,
# which every screen has loaded.
SHARED_IN_COMMON = (["btn_next.png"] + [f"rankup_arrows{i}.png" for i in range(3)]
                    + [f"newrecord_stare_{i}.png" for i in range(4)] + [f"game_risu_{i}.png" for i in range(4)])


# Page widths other than 1024 pixels: the common atlas holds the menu
# backdrops too, which would stack it above 2048 pixels.
PAGE_WIDTH = {"common1@2x": 2048}


def keep_shared_in_common(made):
    """Moves the frames of SHARED_IN_COMMON from the atlas that draws them
    into common1 (made: base -> (folder, frames)); a frame common1 already
    draws itself is only dropped from the other atlas."""
    common = made["common1@2x"][1]
    have = {f.name for f in common}
    for base, (_folder, frames) in made.items():
        if base == "common1@2x":
            continue
        moved = [f for f in frames if f.name in SHARED_IN_COMMON]
        frames[:] = [f for f in frames if f.name not in SHARED_IN_COMMON]
        common += [f for f in moved if f.name not in have]
        have |= {f.name for f in moved}
    common.sort(key=lambda f: f.name)


def atlases():
    """name -> (folder under assets/, function returning frames)."""
    import art_bg
    import art_challenge
    import art_game
    import art_lv99
    import art_menus
    import art_seasons
    import art_howto
    import art_ranking
    import art_screens
    import art_select
    import art_title

    def no_trim(frames, names):
        for f in frames:
            if f.name in names:
                f.trim = False
        return frames

    game1 = lambda: no_trim(render_frames({**art_game.game1_frames(), **art_lv99.game1_frames(),  # noqa: E731
                                           **art_challenge.game1_frames()})
                            + [atlas.Frame("stick.png", svg.render(art_game.stick()), trim=False)], set())

    def season(name):
        return lambda: no_trim(render_frames(art_seasons.season_frames(name)),
                               {f"bg_game_{name}_0.png", f"bg_game_{name}_1.png"})

    return {
        "game1@2x": ("Image/game", game1),
        "game2@2x": ("Image/game", tree_frames),
        "bg_game1@2x": ("Image/bg_game", lambda: no_trim(render_frames(art_bg.bg_game1_frames()),
                                                        {"bg_game_0.png", "bg_game_1.png"})),
        "bg_game2@2x": ("Image/bg_game", lambda: no_trim(render_frames(art_bg.bg_game2_frames()),
                                                        {"bg_game_night_0.png", "bg_game_night_1.png"})),
        "common1@2x": ("Image/common", lambda: render_frames({**art_menus.common1_frames(),
                                                              **art_screens.menu_common_frames()})),
        "clear1@2x": ("Image/clear", lambda: render_frames(art_menus.clear_frames(0))),
        "clear2@2x": ("Image/clear", lambda: render_frames(art_menus.clear_frames(2))),
        "clear3@2x": ("Image/clear", lambda: render_frames(art_menus.clear_frames(1))),
        "clear4@2x": ("Image/clear", lambda: render_frames(art_menus.clear_frames(3))),
        "result1@2x": ("Image/result", lambda: render_frames(art_menus.result1_frames())),
        "result2@2x": ("Image/result", lambda: render_frames(art_menus.result2_frames())),
        "result3@2x": ("Image/result", lambda: render_frames(art_challenge.result3_frames())),
        "announce1@2x": ("Image/announce", lambda: render_frames(art_challenge.announce1_frames())),
        "announce2@2x": ("Image/announce", lambda: render_frames(art_challenge.announce2_frames())),
        **{art_seasons.atlas_base(s): ("Image/bg_game", season(s)) for s in art_seasons.SEASONS},
        # menu screens
        "title1@2x": ("Image/title", lambda: render_frames(art_title.title1_frames())),
        "production1@2x": ("Image/production", lambda: render_frames(art_title.production1_frames())),
        "develop1@2x": ("Image/develop", lambda: render_frames(art_title.develop1_frames())),
        "select1@2x": ("Image/select", lambda: render_frames(art_select.select1_frames())),
        "select2@2x": ("Image/select", lambda: render_frames(art_select.select2_frames())),
        "info1@2x": ("Image/info", lambda: render_frames(art_select.info1_frames())),
        "ranking1@2x": ("Image/ranking", lambda: render_frames(art_ranking.ranking1_frames())),
        "ranking2@2x": ("Image/ranking", lambda: render_frames(art_ranking.ranking2_frames())),
        "ranking3@2x": ("Image/ranking", lambda: render_frames(art_ranking.ranking3_frames())),
        "change1@2x": ("Image/change", lambda: render_frames(art_ranking.change1_frames())),
        "change2@2x": ("Image/change", lambda: render_frames(art_ranking.change2_frames())),
        "kestrin1@2x": ("Image/kestrin", lambda: render_frames(art_howto.kestrin1_frames())),
        "howto1@2x": ("Image/howto", lambda: render_frames(art_howto.howto1_frames())),
        "sound1@2x": ("Image/sound", lambda: render_frames(art_howto.sound1_frames())),
    }


def build_atlases(sheets):
    made = {base: (folder, make()) for base, (folder, make) in atlases().items()}
    keep_shared_in_common(made)
    pages = {}
    for base, (folder, frames) in made.items():
        atlas.write(frames, os.path.join(ASSETS, folder), base, PAGE_WIDTH.get(base, 1024))
        pages[base] = frames
        print(f"atlas {folder}/{base}: {len(frames)} frames")
    if sheets:
        import gallery

        gallery.PLISTS.update({base: f"{folder}/{base}.plist" for base, (folder, _m) in atlases().items()})
        gallery.contact_sheets(pages, os.path.join(ROOT, "docs", "assets"))
        gallery.mock_screens(pages, os.path.join(ROOT, "docs", "assets"))
        import gallery_play

        gallery_play.mock_screens(pages, os.path.join(ROOT, "docs", "assets"))
        import gallery_menus
        gallery_menus.mock_screens(pages, os.path.join(ROOT, "docs", "assets"))


SIDES = (("art_title", "title_backdrop", "bg_title"), ("art_select", "select_backdrop", "bg_select"),
         ("art_ranking", "ranking_backdrop", "bg_ranking"))


PAGE_SIDES = (("art_menus", "logo", "logo"), ("art_howto", "howto_top", "howto1_1"),
              ("art_howto", "howto_bottom", "howto1_0"), ("art_title", "develop_panel", "bg_develop"))


def build_sides(only=None):
    """The pictures that continue the menu backdrops beyond the design area, as
    image files (Image/wide/<backdrop>_l.png and _r.png); only: the backdrop names
    to draw (None: all). Each is cut from the same drawing function as the picture
    it continues, so the two cannot drift apart (check.py compares the logo's join)."""
    import importlib

    import art_screens

    folder = os.path.join(ASSETS, "Image", "wide")
    os.makedirs(folder, exist_ok=True)
    for module, fn, name in SIDES + PAGE_SIDES:
        if only and name not in only:
            continue
        make = getattr(importlib.import_module(module), fn)
        cut = art_screens.backdrop_sides if (module, fn, name) in SIDES else art_screens.page_sides
        for file, doc in cut(make, name).items():
            atlas.save_png(svg.render(doc), os.path.join(folder, file))
            print(f"side Image/wide/{file}")
    if only and not any(n.startswith("bg_announce") for n in only):
        return
    import art_challenge

    for file, doc in art_challenge.announce_sides().items():
        atlas.save_png(svg.render(doc), os.path.join(folder, file))
        print(f"side Image/wide/{file}")


def build_marks():
    """The pictures loaded as files beside the ranking atlases: the verified mark
    of the list rows (Image/ranking/verified.png)."""
    import art_ranking

    atlas.save_png(svg.render(art_ranking.verified_mark()), os.path.join(ASSETS, "Image", "ranking", "verified.png"))
    print("mark Image/ranking/verified.png")


def build_logo():
    import art_menus

    atlas.save_png(svg.render(art_menus.logo()), os.path.join(ASSETS, "logo@2x.png"))
    print("logo logo@2x.png")


def build_fonts():
    import bmfont

    bmfont.build_all(os.path.join(ASSETS, "Image", "font"))


def build_sounds():
    import sounds

    sounds.build_all(os.path.join(ASSETS, "Sound"))
    import sounds_play

    sounds_play.build_all(os.path.join(ASSETS, "Sound"))


def build_icons():
    import art_icons

    art_icons.build_all(os.path.join(ROOT, "app", "web", "icons"))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--only", choices=["atlases", "sides", "marks", "fonts", "sounds", "logo", "icons"])
    ap.add_argument("--side", action="append", metavar="NAME")
    ap.add_argument("--sheets", action="store_true")
    args = ap.parse_args()
    if args.side and args.only != "sides":
        ap.error("--side goes with --only sides")
    steps = {"atlases": lambda: build_atlases(args.sheets), "sides": lambda: build_sides(args.side), "marks": build_marks,
             "logo": build_logo,
             "fonts": build_fonts, "sounds": build_sounds, "icons": build_icons}
    for name, step in steps.items():
        if args.only in (None, name):
            step()
    import check

    sys.exit(check.main())


if __name__ == "__main__":
    main()
