"""Checks of the challenge seasons' backgrounds, run with check.py: each sky
and ground repeats seamlessly, and together they cover the play screen at
scale 1.25 from above a 640-high window down past the footer's solid part
with no row left uncovered (y from the top of the 640 layout)."""

import os
import plistlib
import re

from PIL import Image

import art_seasons
from check import ASSETS, seam_problems

SKY_TOP = -18.0  # above the top of a 640-high window (tall phones)
GROUND_BOTTOM = 582.0  # the footer is solid from here down


def _picture(plist, name):
    """The untrimmed frame (backgrounds are kept whole) as an RGBA image."""
    with open(os.path.join(ASSETS, plist), "rb") as fh:
        data = plistlib.load(fh)
    page = Image.open(os.path.join(ASSETS, os.path.dirname(plist), data["metadata"]["textureFileName"]))
    x, y, w, h = map(int, re.findall(r"-?\d+", data["frames"][name]["frame"]))
    return page.convert("RGBA").crop((x, y, x + w, y + h))


def _first_opaque_row(img):
    """Index of the first row from which every row down to the bottom is fully opaque, or None."""
    alpha = img.getchannel("A")
    w, h = img.size
    first = None
    for y in range(h - 1, -1, -1):
        if min(alpha.crop((0, y, w, y + 1)).getdata()) < 255:
            break
        first = y
    return first


def cover_problems(season):
    base = art_seasons.atlas_base(season)
    plist = f"Image/bg_game/{base}.plist"
    sky = _picture(plist, f"bg_game_{season}_0.png")
    ground = _picture(plist, f"bg_game_{season}_1.png")
    sh, sc, gh, gc = art_seasons.GEOMETRY[season]
    out = []
    s = 2  # pixels per unit
    if abs(sky.size[1] / s - sh) > 0.01 or abs(ground.size[1] / s - gh) > 0.01:
        out.append(f"{plist}: picture heights differ from the season's geometry")
        return out
    if _first_opaque_row(sky) != 0:
        out.append(f"{plist}: bg_game_{season}_0.png is not opaque")
    sky_top, sky_bottom = sc - sh * 0.625, sc + sh * 0.625
    row = _first_opaque_row(ground)
    if row is None:
        out.append(f"{plist}: bg_game_{season}_1.png has no opaque lower part")
        return out
    ground_opaque = gc - gh * 0.625 + row / s * 1.25
    if sky_top > SKY_TOP:
        out.append(f"{plist}: the sky begins at y = {sky_top:g}, not at {SKY_TOP:g} or above")
    if sky_bottom < ground_opaque:
        out.append(f"{plist}: rows {sky_bottom:g} ... {ground_opaque:g} have neither sky nor ground")
    if gc + gh * 0.625 < GROUND_BOTTOM:
        out.append(f"{plist}: the ground ends above y = {GROUND_BOTTOM:g}")
    return out


def problems():
    out = []
    for season in art_seasons.SEASONS:
        plist = f"Image/bg_game/{art_seasons.atlas_base(season)}.plist"
        out += seam_problems(plist, [f"bg_game_{season}_0.png", f"bg_game_{season}_1.png"])
        out += cover_problems(season)
    return out
