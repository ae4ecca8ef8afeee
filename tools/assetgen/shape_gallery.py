"""Stores the shots of the window-shape gallery: shots/<gallery>-<shape>/<name>.png,
shots/menus/<name>-<shape>.png and shots/houseads/<name>-<shape>.png become
out/<shape>/<gallery>-<name>.png (menu-..., house-ad-...) as 256-colour PNGs (no
dithering: the art is flat colours and soft gradients)."""

import os
import sys

from PIL import Image

SHAPES = ("1920x1080", "1280x720", "1170x2532")


def store(src, dst):
    image = Image.open(src).convert("RGB")
    image.quantize(256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE).save(dst, optimize=True)


def main(shots, out):
    for shape in SHAPES:
        folder = os.path.join(out, shape)
        os.makedirs(folder, exist_ok=True)
        for gallery in ("play", "lv99", "challenge", "ranking"):
            src = os.path.join(shots, f"{gallery}-{shape}")
            if not os.path.isdir(src):
                continue
            for name in sorted(os.listdir(src)):
                if name.endswith(".png"):
                    store(os.path.join(src, name), os.path.join(folder, f"{gallery}-{name}"))
        for gallery, prefix in (("menus", "menu-"), ("houseads", "house-ads-")):
            src = os.path.join(shots, gallery)
            if not os.path.isdir(src):
                continue
            for name in sorted(os.listdir(src)):
                if name.endswith(f"-{shape}.png"):
                    store(os.path.join(src, name), os.path.join(folder, prefix + name[: -len(f"-{shape}.png")] + ".png"))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
