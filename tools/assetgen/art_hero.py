"""The hero (a small round-headed climber) and the squirrel mascot.

Hero pictures are 30 x 34 units with the feet on the bottom edge, so that a
sprite centred at y = 188 stands on y = 171. The hero faces right.
"""

from palette import CAP, FUR, FUR_DARK, FUR_LIGHT, INK, PANTS, SHIRT, SHOE, SKIN, WHITE
from svg import circle, ellipse, group, line, path, document, fmt

HERO_W, HERO_H = 30, 34
OUT = 0.9  # outline width


def _leg(hip, foot):
    (hx, hy), (fx, fy) = hip, foot
    return (line(hx, hy, fx, fy - 1.2, INK, 3.8) + line(hx, hy, fx, fy - 1.2, PANTS, 2.2)
            + ellipse(fx + 0.8, fy - 1.1, 2.2, 1.3, SHOE))


def _arm(shoulder, hand):
    (sx, sy), (hx, hy) = shoulder, hand
    return (line(sx, sy, hx, hy, INK, 3.2) + line(sx, sy, hx, hy, SHIRT, 1.7)
            + circle(hx, hy, 1.5, SKIN, stroke=INK, stroke_width=0.7))


def _head(cx, cy, face="open", look=1.0):
    """Round head with a knit cap; `look` is +1 facing right, -1 left."""
    r = 8.9
    parts = [circle(cx, cy, r, SKIN, stroke=INK, stroke_width=OUT)]
    # cap over the upper half, with a rolled brim and a pompom
    parts.append(path(f"M{fmt(cx - r - 0.3)},{fmt(cy - 0.5)} A{r + 0.3},{r + 0.3} 0 0 1 {fmt(cx + r + 0.3)},{fmt(cy - 0.5)} Z",
                      fill=CAP, stroke=INK, stroke_width=OUT))
    parts.append(path(f"M{fmt(cx - r - 0.5)},{fmt(cy - 0.8)} Q{fmt(cx)},{fmt(cy + 1.6)} {fmt(cx + r + 0.5)},{fmt(cy - 0.8)}",
                      stroke="#ffffff", stroke_width=1.6, stroke_linecap="round", opacity=0.85))
    parts.append(circle(cx - 2.5 * look, cy - r + 0.2, 1.9, WHITE, stroke=INK, stroke_width=0.7))
    ex = cx + 3.2 * look
    if face == "open":
        parts += [ellipse(ex - 2.6, cy + 2.6, 1.05, 1.5, INK), ellipse(ex + 2.6, cy + 2.6, 1.05, 1.5, INK),
                  circle(ex - 2.3, cy + 2.0, 0.4, WHITE), circle(ex + 2.9, cy + 2.0, 0.4, WHITE),
                  path(f"M{fmt(ex - 1)},{fmt(cy + 5.6)} Q{fmt(ex)},{fmt(cy + 6.6)} {fmt(ex + 1)},{fmt(cy + 5.6)}",
                       stroke=INK, stroke_width=0.7, stroke_linecap="round")]
    elif face == "effort":
        for sx in (-2.6, 2.6):
            x = ex + sx
            parts.append(path(f"M{fmt(x - 1.2)},{fmt(cy + 1.6)} L{fmt(x + 0.6 * (1 if sx < 0 else -1))},{fmt(cy + 2.6)} "
                              f"L{fmt(x - 1.2 + (0 if sx < 0 else 2.4))},{fmt(cy + 3.6)}",
                              stroke=INK, stroke_width=0.8, stroke_linecap="round", stroke_linejoin="round"))
        parts.append(line(ex - 1.1, cy + 5.8, ex + 1.1, cy + 5.8, INK, 0.8))
    elif face == "surprised":
        parts += [circle(ex - 2.6, cy + 2.4, 1.5, WHITE, stroke=INK, stroke_width=0.6),
                  circle(ex + 2.6, cy + 2.4, 1.5, WHITE, stroke=INK, stroke_width=0.6),
                  circle(ex - 2.6, cy + 2.4, 0.6, INK), circle(ex + 2.6, cy + 2.4, 0.6, INK),
                  ellipse(ex, cy + 6.0, 1.0, 1.3, INK)]
    parts.append(ellipse(ex + 4.3 * look, cy + 4.6, 1.5, 0.9, "#f59a8a", opacity=0.8))
    parts.append(ellipse(ex - 4.6 * look, cy + 4.6, 1.3, 0.9, "#f59a8a", opacity=0.6))
    return "".join(parts)


def _body(cx, top):
    return (path(f"M{fmt(cx - 5)},{fmt(top + 8.5)} L{fmt(cx - 4.2)},{fmt(top + 1)} Q{fmt(cx)},{fmt(top - 0.6)} "
                 f"{fmt(cx + 4.2)},{fmt(top + 1)} L{fmt(cx + 5)},{fmt(top + 8.5)} Z",
                 fill=SHIRT, stroke=INK, stroke_width=OUT, stroke_linejoin="round")
            + path(f"M{fmt(cx - 5)},{fmt(top + 7)} L{fmt(cx + 5)},{fmt(top + 7)} L{fmt(cx + 5)},{fmt(top + 8.8)} "
                   f"L{fmt(cx - 5)},{fmt(top + 8.8)} Z", fill=PANTS, stroke=INK, stroke_width=0.6))


def hero(legs, arms, dy=0.0, dx=0.0, face="open", look=1.0, extra="", tilt=0.0, back_arm_first=True):
    """One pose. legs: ((foot_x, foot_y), (foot_x, foot_y)) for back and front
    leg; arms: hand positions for back and front arm (units, picture space)."""
    cx = 15 + dx
    body_top = 18.5 + dy
    hip_y = body_top + 8
    shoulder = (cx, body_top + 2.2)
    back = [_leg((cx - 1.8, hip_y), legs[0]), _arm(shoulder, arms[0])]
    front = [_leg((cx + 1.8, hip_y), legs[1])]
    body = _body(cx, body_top)
    head = _head(cx, 11.2 + dy, face, look)
    parts = back + front + [body, head, _arm(shoulder, arms[1]), extra]
    g = group(parts, transform=f"rotate({fmt(tilt)} 15 20)" if tilt else None)
    return document(HERO_W, HERO_H, g)


def hero_frames():
    """name -> SVG of every hero picture."""
    f = {}
    f["player.png"] = hero(((13, 34), (18, 34)), ((11.5, 26), (19.5, 26)))
    walk = [
        (((10, 34), (21, 34)), ((19, 25.5), (11, 26)), 0.0),
        (((14, 33), (17, 34)), ((15, 26.5), (15.5, 26.5)), -0.8),
        (((21, 34), (10, 34)), ((11, 26), (19, 25.5)), 0.0),
        (((17, 34), (14, 33)), ((15.5, 26.5), (15, 26.5)), -0.8),
    ]
    for i, (legs, arms, dy) in enumerate(walk):
        f[f"walk{i}.png"] = hero(legs, arms, dy=dy)
    sweat = path("M25.5,8 Q27.2,11 25.5,12 Q23.8,11 25.5,8 Z", fill="#9fd8f5", stroke=INK, stroke_width=0.5)
    for i, dx in enumerate((-0.5, 0.5)):
        f[f"power{i}.png"] = hero(((11 + dx, 34), (19 + dx, 34)), ((20.5, 28), (22, 28.5)), dy=1.8, dx=dx,
                                  face="effort", extra=sweat if i else "")
    kick = [
        (((13, 34), (10, 32)), ((19, 24), (12, 26)), 0.0, "open"),
        (((13, 34), (7.5, 30.5)), ((20, 23.5), (11, 25)), 0.3, "open"),
        (((12, 34), (26, 29)), ((9, 25), (20, 25.5)), 0.0, "effort"),
        (((13, 34), (21, 33)), ((11, 26), (19, 26)), 0.0, "open"),
    ]
    for i, (legs, arms, dy, face) in enumerate(kick):
        f[f"kick{i}.png"] = hero(legs, arms, dy=dy, face=face)
    # climbing: facing left, hugging the trunk on the left
    climb = [
        (((9, 31), (11, 34)), ((6, 16), (7, 22))),
        (((9, 33), (11, 31.5)), ((6.5, 18.5), (6.5, 19.5))),
        (((9, 34), (11, 31)), ((7, 22), (6, 16))),
        (((9, 31.5), (11, 33)), ((6.5, 19.5), (6.5, 18.5))),
    ]
    for i, (legs, arms) in enumerate(climb):
        f[f"climbing{i}.png"] = hero(legs, arms, look=-1.0, dx=1.0)
    f["fall.png"] = hero(((9, 33), (22, 32)), ((7, 14), (24, 13)), face="surprised", tilt=-12)
    return f


# --- squirrel ------------------------------------------------------------

RISU_W, RISU_H = 46, 58


def squirrel(tail_angle=0.0, paw_up=0.0, ear=0.0, blink=False):
    """The mascot sitting up, facing left, its bushy tail curled behind."""
    tail = group([
        path("M30,52 C46,50 47,30 40,20 C35,12 40,4 45,6 C47,12 43,14 44,22 C48,34 44,50 30,55 Z",
             fill=FUR_DARK, stroke=INK, stroke_width=1.0, stroke_linejoin="round"),
        path("M33,49 C42,46 42,32 38,24 C35,17 38,11 41,10 C40,16 40,20 41,25 C44,34 41,44 33,49 Z",
             fill="#e59a4a"),
    ], transform=f"rotate({fmt(tail_angle)} 31 50)")
    body = path("M13,57 C8,50 10,34 20,31 C30,30 34,42 32,52 C31,56 27,58 20,58 Z",
                fill=FUR, stroke=INK, stroke_width=1.0, stroke_linejoin="round")
    belly = path("M16,55 C13,50 14,40 20,38 C26,38 28,46 26,53 C25,56 22,57 19,57 Z", fill=FUR_LIGHT)
    feet = ellipse(14, 56.4, 4.2, 1.8, FUR_DARK, stroke=INK, stroke_width=0.8) + \
        ellipse(25, 56.6, 4.0, 1.7, FUR_DARK, stroke=INK, stroke_width=0.8)
    ears = group([
        path("M11,14 L10,4 L17,10 Z", fill=FUR, stroke=INK, stroke_width=0.9, stroke_linejoin="round"),
        path("M12,12 L11.5,7 L15,10 Z", fill="#f2a8a0"),
        path("M22,11 L26,2 L28,12 Z", fill=FUR, stroke=INK, stroke_width=0.9, stroke_linejoin="round"),
        path("M24,10 L26,5 L27,11 Z", fill="#f2a8a0"),
    ], transform=f"rotate({fmt(ear)} 19 13)")
    head = [circle(19, 22, 11.5, FUR, stroke=INK, stroke_width=1.0),
            ellipse(14, 27, 6.5, 5, FUR_LIGHT)]
    if blink:
        head += [path("M10.5,20.5 Q12.5,22.3 14.5,20.5", stroke=INK, stroke_width=1.0, stroke_linecap="round"),
                 path("M20,20.5 Q22,22.3 24,20.5", stroke=INK, stroke_width=1.0, stroke_linecap="round")]
    else:
        head += [ellipse(12.5, 20.5, 1.9, 2.4, INK), ellipse(22, 20.5, 1.9, 2.4, INK),
                 circle(13.1, 19.6, 0.7, WHITE), circle(22.6, 19.6, 0.7, WHITE)]
    head += [ellipse(8.8, 25.2, 1.5, 1.1, INK),
             path("M9,27.3 Q11,29.3 13,27.5", stroke=INK, stroke_width=0.8, stroke_linecap="round"),
             ellipse(24.5, 26, 2.2, 1.3, "#f59a8a", opacity=0.8)]
    py = 40 - paw_up
    paws = ellipse(13, py, 2.6, 2.2, FUR, stroke=INK, stroke_width=0.8) + \
        ellipse(21.5, py + 0.5, 2.6, 2.2, FUR, stroke=INK, stroke_width=0.8)
    acorn = group([ellipse(17, py + 3.5, 3.3, 3.8, "#c98a4a", stroke=INK, stroke_width=0.7),
                   path(f"M13.4,{fmt(py + 2)} Q17,{fmt(py - 1.6)} 20.6,{fmt(py + 2)} Z", fill="#7a4a2a",
                        stroke=INK, stroke_width=0.7)])
    return document(RISU_W, RISU_H, [tail, body, belly, feet, acorn, paws, ears] + head)


def squirrel_frames():
    poses = [(0, 0, 0, False), (-5, 1.5, -4, False), (-8, 3, 0, False), (-4, 1.5, 3, True)]
    return {f"game_risu_{i}.png": squirrel(*p) for i, p in enumerate(poses)}

