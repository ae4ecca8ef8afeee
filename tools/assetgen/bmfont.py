"""Bitmap fonts in the AngelCode text format, rendered from the rounded
Latin face. Glyphs are white on transparent so that a label's colour tints
them; metrics are in pixels of the 2x art. Digits share one advance, so
numbers keep their width as they change.
"""

import os

from PIL import Image, ImageDraw, ImageFont

import atlas

FACE = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
CHARS = [chr(c) for c in range(32, 127)]
PAD = 2  # pixels of empty space kept around every glyph in the page

# file name -> (digit height in pixels, fixed digit advance or None)
FONTS = {
    "score": (60, None),
    "game_lv": (48, 40),
    "game": (40, None),
    "game_lvfont": (44, 38),  # best Lv99 level and its world rank on the mode select screen
}


def _size_for(digit_height):
    probe = ImageFont.truetype(FACE, 100)
    x0, y0, x1, y1 = probe.getbbox("0", anchor="la")
    return max(8, round(100 * digit_height / (y1 - y0)))


def build(name, digit_height, digit_advance, out_dir):
    size = _size_for(digit_height)
    font = ImageFont.truetype(FACE, size)
    ascent, descent = font.getmetrics()
    digits_adv = digit_advance or max(round(font.getlength(d)) for d in "0123456789")

    glyphs = []
    for ch in CHARS:
        x0, y0, x1, y1 = font.getbbox(ch, anchor="la")
        adv = round(font.getlength(ch))
        if ch.isdigit():
            adv = digits_adv
        w, h = (x1 - x0, y1 - y0) if ch != " " else (0, 0)
        img = None
        if w > 0 and h > 0:
            img = Image.new("L", (w, h), 0)
            ImageDraw.Draw(img).text((-x0, -y0), ch, font=font, fill=255, anchor="la")
            ink = img.getbbox()  # the layout box can be taller than the ink
            if ink:
                img = img.crop(ink)
                x0, y0 = x0 + ink[0], y0 + ink[1]
                w, h = img.size
        xoff = x0 if not ch.isdigit() else (adv - w) // 2
        glyphs.append([ord(ch), img, w, h, xoff, y0, adv])

    page_w = 512
    x = y = row = 0
    for g in sorted(glyphs, key=lambda g: (-g[3], g[0])):
        w, h = g[2] + PAD * 2, g[3] + PAD * 2
        if x + w > page_w:
            x, y, row = 0, y + row, 0
        g.append((x + PAD, y + PAD))
        x += w
        row = max(row, h)
    page_h = (y + row + 3) // 4 * 4
    page = Image.new("RGBA", (page_w, page_h), (255, 255, 255, 0))
    for g in glyphs:
        if g[1] is not None:
            white = Image.new("RGBA", g[1].size, (255, 255, 255, 255))
            white.putalpha(g[1])
            page.paste(white, g[7])
    os.makedirs(out_dir, exist_ok=True)
    atlas.save_png(page, os.path.join(out_dir, f"{name}.png"))

    lines = [
        f'info face="Comfortaa" size={size} bold=1 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 '
        f'padding=0,0,0,0 spacing={PAD},{PAD}',
        f"common lineHeight={ascent + descent} base={ascent} scaleW={page_w} scaleH={page_h} pages=1 packed=0",
        f'page id=0 file="{name}.png"',
        f"chars count={len(glyphs)}",
    ]
    for cid, _img, w, h, xoff, yoff, adv, (px, py) in sorted(glyphs, key=lambda g: g[0]):
        if w == 0:
            px = py = 0
        lines.append(f"char id={cid} x={px} y={py} width={w} height={h} xoffset={xoff} yoffset={yoff} "
                     f"xadvance={adv} page=0 chnl=15")
    with open(os.path.join(out_dir, f"{name}.fnt"), "w", encoding="utf-8", newline="\n") as fh:
        fh.write("\n".join(lines) + "\n")
    print(f"font Image/font/{name}.fnt: size {size}, {len(glyphs)} glyphs")


def build_all(out_dir):
    for name, (height, advance) in FONTS.items():
        build(name, height, advance, out_dir)
