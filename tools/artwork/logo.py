"""The logo: a white toothed grinding wheel around a knob whose pointer stands at two o'clock,
on a 256 x 256 view box. Drawn as one even-odd path so any SVG reader fills it alike."""

import math

CENTRE = 128.0
TEETH = 10


def _f(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


def _gear(outer, root, teeth):
    points = []
    step = 2.0 * math.pi / teeth
    for i in range(teeth):
        a = i * step
        for da, r in ((-0.30, root), (-0.17, outer), (0.17, outer), (0.30, root)):
            t = a + da * step
            points.append((CENTRE + r * math.sin(t), CENTRE - r * math.cos(t)))
    head = f"M{_f(points[0][0])} {_f(points[0][1])}"
    return head + "".join(f"L{_f(x)} {_f(y)}" for x, y in points[1:]) + "Z"


def _circle(r):
    top, bottom = CENTRE - r, CENTRE + r
    return (
        f"M{_f(CENTRE)} {_f(top)}A{_f(r)} {_f(r)} 0 1 1 {_f(CENTRE)} {_f(bottom)}"
        f"A{_f(r)} {_f(r)} 0 1 1 {_f(CENTRE)} {_f(top)}Z"
    )


def _pointer(angle_deg, inner, outer, half_width):
    a = math.radians(angle_deg)
    ux, uy = math.sin(a), -math.cos(a)
    px, py = -uy * half_width, ux * half_width
    corners = [
        (CENTRE + ux * inner + px, CENTRE + uy * inner + py),
        (CENTRE + ux * outer + px, CENTRE + uy * outer + py),
        (CENTRE + ux * outer - px, CENTRE + uy * outer - py),
        (CENTRE + ux * inner - px, CENTRE + uy * inner - py),
    ]
    head = f"M{_f(corners[0][0])} {_f(corners[0][1])}"
    return head + "".join(f"L{_f(x)} {_f(y)}" for x, y in corners[1:]) + "Z"


def svg():
    wheel = _gear(124.0, 104.0, TEETH) + _circle(80.0)
    path = wheel + _circle(58.0) + _pointer(60.0, 8.0, 44.0, 12.0)
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">\n'
        f'  <path fill="#ffffff" fill-rule="evenodd" d="{path}"/>\n'
        "</svg>\n"
    )


def write(path):
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write(svg())
