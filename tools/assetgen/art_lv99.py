"""Pictures of the Lv99 play screen, all in Image/game/game1@2x: the level
board, the danger banner, the checkpoint sign, the three rule signs and the
speed plate. Every function returns an SVG document in design units.

Where the screen puts them (y up, H the window height):
  level board   centre (160, H - 90); the level number (game_lv font, 24 units
                high) is drawn from x = 152 ... 170 with its centre 11 below
                the board's centre, so it needs the board's right part down to
                25 units below the centre.
  danger banner rests at (160, H + 25), comes down to (160, H - 75) over the
                board; only its upper part is drawn so the number stays seen.
  checkpoint    rises from (281, -78) to (281, 72) behind the footer (whose
                ground starts at y = 60): its plate sits in the upper 32 units,
                its two posts go down into the ground.
  rule signs    stacked at x = 40, centred at y = 0, 25, 50: the plate fills the
                upper half, so the lowest one shows its plate above the edge.
  speed plate   (167, 95); the multiplier (game font at 0.6333) at (174, 96).
"""

from palette import BLUE, INK, LEAF_DARK, ORANGE, PAPER, RED, WHITE, WOOD, WOOD_DARK, WOOD_LIGHT, YELLOW
from svg import document, line, polygon, rect, text

DANGER_DARK = "#7a1f14"


def level_board():
    """Level board (130 x 52): "Lv." on the left, room for a three-digit
    number on the right part (board x 57 ... 117, y 23 ... 47)."""
    w, h = 130, 52
    body = [rect(1, 4.5, w - 2, h - 5, "#3e2a1c", rx=9), rect(1, 1, w - 2, h - 4, "#6a4428", rx=9),
            rect(6, 5, w - 12, h - 9.5, "#4a3020", rx=6),
            rect(9, 7, w - 18, 5, WHITE, rx=2.5, opacity=0.08),
            text(33, 46, "Lv.", 17, YELLOW, weight=0.6)]
    return document(w, h, body)


def danger_banner():
    """Danger banner (170 x 50) hanging on two ropes: ropes from y = 0,
    banner from y = 8 to 35, nothing below, so that it covers only the top
    of the level board when it comes down over it."""
    w, h = 170, 50
    body = []
    for x in (30, 140):
        body.append(line(x, 0, x, 10, "#7a5a30", 2.2))
        body.append(line(x, 0, x, 10, "#d9b070", 1.2, stroke_dasharray="2 1.4"))
    body += [rect(2, 9, w - 4, 26, DANGER_DARK, rx=8), rect(2, 7, w - 4, 26, RED, rx=8)]
    for i in range(3):
        body.append(polygon([(9 + i * 9, 10), (15 + i * 9, 10), (9 + i * 9, 30), (3 + i * 9, 30)], YELLOW))
        body.append(polygon([(w - 15 - i * 9, 10), (w - 9 - i * 9, 10), (w - 3 - i * 9, 30), (w - 9 - i * 9, 30)],
                            YELLOW))
    body.append(rect(36, 9.5, w - 72, 21, "#c2301f", rx=6))
    body.append(text(w / 2, 26.5, "キケン!", 16, YELLOW, outline=DANGER_DARK, outline_width=1.3, weight=0.8))
    for x in (30, 140):
        body.append(rect(x - 2.5, 7.5, 5, 3, "#6e5e50", rx=1.5))
    return document(w, h, body)


def checkpoint_sign():
    """Checkpoint sign (72 x 52): the plate in the upper 32 units, two posts
    below it that the footer hides."""
    w, h = 72, 52
    body = []
    for x in (13, 54):
        body += [rect(x, 26, 5, h - 26, WOOD), rect(x, 26, 1.4, h - 26, WOOD_LIGHT),
                 rect(x + 3.8, 26, 1.2, h - 26, WOOD_DARK)]
    body += [rect(2, 3, 68, 29, LEAF_DARK, rx=8), rect(2, 1, 68, 28, YELLOW, rx=8),
             rect(5, 3, 62, 6, WHITE, rx=3, opacity=0.3),
             line(11, 6, 11, 25, INK, 1.4), polygon([(11, 6), (24, 10.5), (11, 15)], RED),
             text(44, 14, "チェック", 9, INK, weight=0.4), text(44, 25.5, "ポイント", 9, INK, weight=0.4)]
    return document(w, h, body)


def rule_sign(label, face, arrow=0):
    """Rule sign: an 80 x 50 picture whose plate fills the upper half, so
    that signs centred at y = 0, 25 and 50 stack from the bottom edge.
    arrow: +1 points right, -1 left."""
    w, h = 80, 50
    body = [rect(1, 1.5, 78, 23, "#00000033", rx=7), rect(1, 0.5, 78, 22.5, face, rx=7),
            rect(3, 2.5, 74, 6, WHITE, rx=3, opacity=0.25)]
    tx = 40 + (6 if arrow < 0 else -6 if arrow > 0 else 0)
    body.append(text(tx, 16, label, 10, WHITE, weight=0.5))
    if arrow > 0:
        body.append(polygon([(68, 6), (76, 12), (68, 18)], WHITE))
    elif arrow < 0:
        body.append(polygon([(12, 6), (4, 12), (12, 18)], WHITE))
    return document(w, h, body)


def speed_plate():
    """Speed plate (100 x 28): the multiplier is drawn at x = 57, "倍" after it."""
    w, h = 100, 28
    body = [rect(1, 2, 98, 25, WOOD_DARK, rx=7), rect(1, 1, 98, 24, PAPER, rx=7),
            text(21, 17.5, "はやさ", 9, WOOD_DARK, weight=0.4), text(88, 18, "倍", 10, WOOD_DARK, weight=0.4)]
    return document(w, h, body)


def game1_frames():
    """The Lv99 frames of Image/game/game1@2x."""
    return {
        "bg_lv99_lv.png": level_board(),
        "save.png": checkpoint_sign(),
        "danger.png": danger_banner(),
        "lv99_feeling.png": rule_sign("カンでのばせ", "#8e5bb5"),
        "lv99_stealth.png": rule_sign("木がきえる", BLUE),
        "lv99_left.png": rule_sign("木がうごく", ORANGE, arrow=-1),
        "lv99_right.png": rule_sign("木がうごく", ORANGE, arrow=1),
        "bg_speed.png": speed_plate(),
    }
