"""Checks assets/ against assets/manifest.txt: every atlas, frame, pattern,
image, font character and sound the game names must be there. Run by the
generator after it has written everything; exits non-zero on a miss.

(The test suite makes the same checks through the engine's own loaders.)
"""

import os
import plistlib
import sys
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))


def read_manifest(path):
    screens = []
    with open(path, encoding="utf-8") as fh:
        for raw in fh:
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            kind, *rest = line.split()
            if kind == "screen":
                screens.append({"name": rest[0], "atlas": [], "frame": [], "image": [], "font": [], "sound": []})
            elif kind == "pattern":
                fmt_, count = rest[0], int(rest[1])
                screens[-1]["frame"] += [fmt_ % i for i in range(count)]
            elif kind == "font":
                screens[-1]["font"].append((rest[0], rest[1] if len(rest) > 1 else ""))
            elif kind == "sound":
                screens[-1]["sound"].append((rest[0], "loop" in rest[1:]))
            else:
                screens[-1][kind].append(rest[0])
    return screens


def frames_of(plist):
    with open(os.path.join(ASSETS, plist), "rb") as fh:
        data = plistlib.load(fh)
    tex = os.path.join(os.path.dirname(plist), data["metadata"]["textureFileName"])
    if not os.path.isfile(os.path.join(ASSETS, tex)):
        raise FileNotFoundError(tex)
    return set(data["frames"])


def font_chars(fnt):
    ids = set()
    folder = os.path.dirname(fnt)
    with open(os.path.join(ASSETS, fnt), encoding="utf-8") as fh:
        for line in fh:
            if line.startswith("char "):
                ids.add(int(line.split("id=")[1].split()[0]))
            elif line.startswith("page "):
                page = line.split('file="')[1].split('"')[0]
                if not os.path.isfile(os.path.join(ASSETS, folder, page)):
                    raise FileNotFoundError(page)
    return ids


def sound_ok(name):
    path = os.path.join(ASSETS, name)
    if name.endswith(".wav"):
        with wave.open(path) as w:
            return w.getnframes() > 0
    with open(path, "rb") as fh:
        head = fh.read(2)
    return len(head) == 2 and head[0] == 0xFF and head[1] & 0xE0 == 0xE0


def seam_problems(plist, names):
    """Backgrounds repeat left to right: the step from the last column back
    to the first must be no larger than the largest step inside the picture."""
    import re

    from PIL import Image, ImageChops, ImageStat

    with open(os.path.join(ASSETS, plist), "rb") as fh:
        data = plistlib.load(fh)
    page = Image.open(os.path.join(ASSETS, os.path.dirname(plist), data["metadata"]["textureFileName"])).convert("RGB")
    out = []
    for name in names:
        x, y, w, h = map(int, re.findall(r"-?\d+", data["frames"][name]["frame"]))
        img = page.crop((x, y, x + w, y + h))
        col = [img.crop((i, 0, i + 1, h)) for i in range(w)]
        step = lambda a, b: sum(ImageStat.Stat(ImageChops.difference(a, b)).mean)  # noqa: E731
        inner = max(step(col[i], col[i + 1]) for i in range(w - 1))
        if step(col[-1], col[0]) > inner:
            out.append(f"{plist}: {name} does not repeat seamlessly")
    return out


def side_join_problems(picture, left, right):
    """A whole picture stored as a file (the logo) and the two side pictures cut from
    it: each side overlaps the picture by its edge unit (2 pixels), and there the
    side shows the picture's own pixels, so the join has no seam. A side cut from
    another drawing of the picture (an older logo) fails."""
    from PIL import Image, ImageChops

    out = []
    try:
        whole = Image.open(os.path.join(ASSETS, picture)).convert("RGB")
        sides = {name: Image.open(os.path.join(ASSETS, name)).convert("RGB") for name in (left, right)}
    except OSError as e:
        return [f"{picture}: {e}"]
    w, h = whole.size
    for name, side in sides.items():
        if side.size[1] != h:
            out.append(f"{name}: {side.size[1]} pixels high, {picture} {h}")
            continue
        sx = side.size[0] - 2 if name == left else 0
        wx = 0 if name == left else w - 2
        diff = ImageChops.difference(side.crop((sx, 0, sx + 2, h)), whole.crop((wx, 0, wx + 2, h)))
        off = sum(1 for px in diff.getdata() if max(px) > 3)
        if off > h // 100:
            out.append(f"{name}: {off} pixels of its join differ from {picture}'s edge (cut from another drawing?)")
    return out


def main():
    problems = side_join_problems("logo@2x.png", "Image/wide/logo_l.png", "Image/wide/logo_r.png")
    problems += seam_problems("Image/bg_game/bg_game1@2x.plist", ["bg_game_0.png", "bg_game_1.png"])
    problems += seam_problems("Image/bg_game/bg_game2@2x.plist", ["bg_game_night_0.png", "bg_game_night_1.png"])
    import check_play

    problems += check_play.problems()
    for s in read_manifest(os.path.join(ASSETS, "manifest.txt")):
        have = {}
        for plist in s["atlas"]:
            try:
                for f in frames_of(plist):
                    if f in have:
                        problems.append(f"{s['name']}: {f} in both {have[f]} and {plist}")
                    have[f] = plist
            except (OSError, KeyError) as e:
                problems.append(f"{s['name']}: atlas {plist}: {e}")
        problems += [f"{s['name']}: no frame {f}" for f in s["frame"] if f not in have]
        problems += [f"{s['name']}: no image {i}" for i in s["image"] if not os.path.isfile(os.path.join(ASSETS, i))]
        for fnt, chars in s["font"]:
            try:
                ids = font_chars(fnt)
                problems += [f"{s['name']}: {fnt} lacks {c!r}" for c in chars if ord(c) not in ids]
            except OSError as e:
                problems.append(f"{s['name']}: font {fnt}: {e}")
        for snd, _loop in s["sound"]:
            try:
                if not sound_ok(snd):
                    problems.append(f"{s['name']}: sound {snd} does not decode")
            except (OSError, wave.Error) as e:
                problems.append(f"{s['name']}: sound {snd}: {e}")
    for p in problems:
        print("missing asset:", p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
