"""The page's icons: the hero on his tree, the stick laid over the gap to the
next one, under the day sky. One drawing, rendered at the sizes browsers and
home screens ask for; the maskable one keeps everything inside the middle 80 %
(the part every mask shape leaves), with the sky to the edges."""

import os

import atlas
import svg
from art_hero import hero
from palette import CREAM, INK, LEAF, LEAF_DARK, LEAF_LIGHT, WOOD, WOOD_DARK

SKY_TOP = "#7cc6ec"
SKY_BOTTOM = "#dff3fb"

# The colours of app/web/dist/treeline.webmanifest and of the page's theme-color.
THEME_COLOUR = LEAF_DARK
BACKGROUND_COLOUR = CREAM


def _tree(x, w, top):
    trunk = svg.rect(x, top, w, 100 - top + 2, WOOD, stroke=INK, stroke_width=1.4)
    grain = svg.line(x + w * 0.3, top + 12, x + w * 0.3, 100, WOOD_DARK, 1.2)
    leaves = svg.rect(x - 1.5, top - 2, w + 3, 8, LEAF, rx=3, stroke=INK, stroke_width=1.4)
    shine = svg.rect(x + 1, top - 0.5, w - 2, 2.2, LEAF_LIGHT, rx=1.1)
    return trunk + grain + leaves + shine


def _scene():
    """The drawing in a 100 x 100 square."""
    body = [svg.rect(0, 0, 100, 100, "url(#sky)")]
    body.append(_tree(10, 30, 64))
    body.append(_tree(68, 22, 64))
    body.append(svg.rect(40, 60.4, 28, 2.6, WOOD_DARK, stroke=INK, stroke_width=0.8))  # the stick
    # The hero (30 x 34 units, feet on the bottom edge), 1.25 times his size, standing at the edge.
    figure = hero(((13, 34), (18, 34)), ((11.5, 26), (19.5, 26)))
    inner = figure[figure.index(">") + 1:figure.rindex("</svg>")]
    body.append(svg.group(inner, transform="translate(15.5 19.5) scale(1.25)"))
    return body


def _document(pixels, body, defs):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{pixels}" height="{pixels}" viewBox="0 0 100 100">'
            f"<defs>{defs}</defs>{''.join(body)}</svg>")


def icon(pixels, maskable=False, rounded=False):
    defs = svg.linear("sky", 0, 0, 0, 100, [(0, SKY_TOP), (1, SKY_BOTTOM)])
    scene = _scene()
    if maskable:
        # The sky to the edges, the drawing shrunk into the safe middle.
        body = [svg.rect(0, 0, 100, 100, "url(#sky)"), svg.group(scene, transform="translate(10 10) scale(0.8)")]
    elif rounded:
        defs += '<clipPath id="plate"><rect x="0" y="0" width="100" height="100" rx="18"/></clipPath>'
        body = [svg.group(scene, clip_path="url(#plate)")]
    else:
        body = scene
    return svg.render(_document(pixels, body, defs))


def build_all(folder):
    """Writes the page's icons into folder; returns their names."""
    os.makedirs(folder, exist_ok=True)
    made = {
        "icon-192.png": icon(192, rounded=True),
        "icon-512.png": icon(512, rounded=True),
        "icon-maskable-192.png": icon(192, maskable=True),
        "icon-maskable-512.png": icon(512, maskable=True),
        "apple-touch-icon.png": icon(180),  # opaque: the home screen rounds it itself
    }
    for name, image in made.items():
        atlas.save_png(image, os.path.join(folder, name))
        print("icon", name)
    # The favicon: 16, 32 and 48 pixels in one file, each drawn at its own size.
    sizes = (16, 32, 48)
    largest = icon(48, rounded=True)
    largest.save(os.path.join(folder, "favicon.ico"), format="ICO", sizes=[(s, s) for s in sizes],
                 append_images=[icon(s, rounded=True) for s in sizes[:-1]])
    print("icon favicon.ico")
    return sorted(made) + ["favicon.ico"]
