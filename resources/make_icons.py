#!/usr/bin/python3
"""Draws every picture the program compiles in and writes the resource list.

Each picture is built as SVG text from a few drawing primitives, then turned
into a PNG at its natural size by rsvg-convert (package librsvg2-bin). The
PNGs are committed; this script is their source. Run it from anywhere:

    /usr/bin/python3 resources/make_icons.py

It rewrites every PNG below resources/ and src/core/resources.qrc.
"""
import colorsys
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
QRC = os.path.join(ROOT, "src", "core", "resources.qrc")

# ---------------------------------------------------------------- palette

INK = "#26323f"
GRID = "#9aa6b3"
BLUE = "#2f6fb3"
DBLUE = "#1f4e82"
LBLUE = "#bcd4ee"
RED = "#cc4b3c"
DRED = "#93301f"
LRED = "#f2c0b8"
GREEN = "#3c9a4f"
DGREEN = "#256b34"
LGREEN = "#b9e0c1"
ORANGE = "#e39226"
YELLOW = "#f6d55c"
PURPLE = "#7a55ad"
GREY = "#8d98a5"
PAPER = "#ffffff"
HEAD = "#e2e7ed"
RUST = "#b5482b"


def rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def hexc(r, g, b):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in (r, g, b))


def mix(a, b, t):
    """a blended towards b by t (0 gives a, 1 gives b)."""
    ra, rb = rgb(a), rgb(b)
    return hexc(*(x + (y - x) * t for x, y in zip(ra, rb)))


def greyed(c):
    r, g, b = rgb(c)
    lum = 0.30 * r + 0.59 * g + 0.11 * b
    lum = lum + (255 - lum) * 0.50
    return hexc(lum, lum, lum)


def dimmed(c):
    r, g, b = (v / 255 for v in rgb(c))
    h, l, s = colorsys.rgb_to_hls(r, g, b)
    r, g, b = colorsys.hls_to_rgb(h, l + (1 - l) * 0.45, s * 0.45)
    return hexc(r * 255, g * 255, b * 255)


STATE_MAPS = {
    "normal": lambda c: c,
    "disabled": greyed,
    "off": dimmed,
}


def fmt(v):
    s = ("%.3f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def path_of(points, close=False):
    d = "M" + " L".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points)
    return d + (" Z" if close else "")


# ---------------------------------------------------------------- drawing


class Draw:
    """SVG drawing in pixel units. Methods named after pixels (fill, hl, vl,
    box, line, pl, dot) take whole-pixel coordinates and place edges and
    1-pixel strokes on the pixel grid; the others take raw coordinates."""

    def __init__(self, w, h, state="normal"):
        self.w, self.h = w, h
        self.map = STATE_MAPS[state]
        self.out = []

    def c(self, col):
        return "none" if col is None else self.map(col)

    def raw(self, s):
        self.out.append(s)

    def push(self, transform):
        self.raw('<g transform="%s">' % transform)

    def pop(self):
        self.raw("</g>")

    def _style(self, fill, stroke, sw, op=1.0, cap="round", join="round", dash=None):
        s = ' fill="%s"' % self.c(fill)
        if op != 1.0:
            s += ' fill-opacity="%s"' % fmt(op)
        if stroke is not None:
            s += ' stroke="%s" stroke-width="%s" stroke-linecap="%s" stroke-linejoin="%s"' % (
                self.c(stroke), fmt(sw), cap, join)
            if dash:
                s += ' stroke-dasharray="%s"' % ",".join(fmt(v) for v in dash)
        return s

    # whole-pixel primitives
    def fill(self, x, y, w, h, col, op=1.0):
        self.raw('<rect x="%s" y="%s" width="%s" height="%s"%s/>' % (
            fmt(x), fmt(y), fmt(w), fmt(h), self._style(col, None, 0, op)))

    def hl(self, x1, x2, y, col):
        self.fill(min(x1, x2), y, abs(x2 - x1) + 1, 1, col)

    def vl(self, x, y1, y2, col):
        self.fill(x, min(y1, y2), 1, abs(y2 - y1) + 1, col)

    def box(self, x, y, w, h, stroke=INK, fill=None, rx=0, sw=1, op=1.0, dash=None):
        """The outline covers the pixels x..x+w-1, y..y+h-1."""
        self.raw('<rect x="%s" y="%s" width="%s" height="%s" rx="%s"%s/>' % (
            fmt(x + sw / 2), fmt(y + sw / 2), fmt(w - sw), fmt(h - sw), fmt(rx),
            self._style(fill, stroke, sw, op, cap="butt", join="miter", dash=dash)))

    def line(self, x1, y1, x2, y2, col=INK, sw=1, cap="round", dash=None):
        o = 0.5 if sw != 2 else 0.0
        self.raw('<line x1="%s" y1="%s" x2="%s" y2="%s"%s/>' % (
            fmt(x1 + o), fmt(y1 + o), fmt(x2 + o), fmt(y2 + o),
            self._style(None, col, sw, cap=cap, dash=dash)))

    def pl(self, pts, col=INK, sw=1, fill=None, close=False, op=1.0, join="round", dash=None):
        o = 0.5 if sw != 2 else 0.0
        self.path(path_of([(x + o, y + o) for x, y in pts], close), fill, col, sw, op,
                  join=join, dash=dash)

    def dot(self, x, y, r, col, stroke=None, sw=1, op=1.0):
        self.circle(x + 0.5, y + 0.5, r, col, stroke, sw, op)

    # raw primitives
    def poly(self, pts, fill, stroke=None, sw=1, op=1.0):
        self.path(path_of(pts, True), fill, stroke, sw, op, join="miter")

    def circle(self, cx, cy, r, fill=None, stroke=None, sw=1, op=1.0):
        self.raw('<circle cx="%s" cy="%s" r="%s"%s/>' % (
            fmt(cx), fmt(cy), fmt(r), self._style(fill, stroke, sw, op)))

    def ellipse(self, cx, cy, rx, ry, fill=None, stroke=None, sw=1, op=1.0):
        self.raw('<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>' % (
            fmt(cx), fmt(cy), fmt(rx), fmt(ry), self._style(fill, stroke, sw, op)))

    def path(self, d, fill=None, stroke=None, sw=1, op=1.0, cap="round", join="round", dash=None):
        self.raw('<path d="%s"%s/>' % (d, self._style(fill, stroke, sw, op, cap, join, dash)))

    def text(self, x, y, s, size, col=INK, weight="normal", style="normal",
             family="DejaVu Sans", anchor="middle", spacing=None):
        extra = ' letter-spacing="%s"' % fmt(spacing) if spacing is not None else ""
        s = s.replace("&", "&amp;").replace("<", "&lt;")
        self.raw('<text x="%s" y="%s" font-family="%s" font-size="%s" font-weight="%s" '
                 'font-style="%s" text-anchor="%s" fill="%s"%s>%s</text>' % (
                     fmt(x), fmt(y), family, fmt(size), weight, style, anchor,
                     self.c(col), extra, s))

    def arrowhead(self, tip, direction, length, width, col):
        """A filled triangle whose point is at tip, pointing along direction."""
        dx, dy = direction
        n = math.hypot(dx, dy)
        dx, dy = dx / n, dy / n
        bx, by = tip[0] - dx * length, tip[1] - dy * length
        px, py = -dy * width / 2, dx * width / 2
        self.poly([tip, (bx + px, by + py), (bx - px, by - py)], col)

    def svg(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
                'viewBox="0 0 %d %d">%s</svg>' % (self.w, self.h, self.w, self.h, "".join(self.out)))


def curve(f, x0, x1, steps=24):
    return [(x0 + (x1 - x0) * i / steps, f(x0 + (x1 - x0) * i / steps)) for i in range(steps + 1)]


# ------------------------------------------------------- shared backgrounds


def button_bg(d, pressed, x=0, y=0, w=None, h=None, rx=3):
    w = d.w if w is None else w
    h = d.h if h is None else h
    if pressed:
        d.box(x, y, w, h, stroke="#7d90a6", fill="#c2d2e4", rx=rx)
        d.hl(x + 2, x + w - 3, y + 1, "#9fb2c8")
        d.vl(x + 1, y + 2, y + h - 3, "#9fb2c8")
    else:
        d.box(x, y, w, h, stroke="#aab6c3", fill="#f6f8fa", rx=rx)
        d.hl(x + 2, x + w - 3, y + 1, PAPER)


def pressed_bg(d, rx=3):
    """The background behind a flat glyph while its button is held down."""
    d.box(0, 0, d.w, d.h, stroke="#8396ac", fill="#c6d5e6", rx=rx)
    d.hl(2, d.w - 3, 1, "#a5b7cc")


def header_bg(d, pressed):
    top, bottom = ("#c7d2de", "#b6c3d1") if pressed else ("#eef1f5", "#dde3ea")
    d.raw('<defs><linearGradient id="hg" x1="0" y1="0" x2="0" y2="1">'
          '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
          '</linearGradient></defs>' % (d.c(top), d.c(bottom)))
    d.raw('<rect x="0" y="0" width="%d" height="%d" fill="url(#hg)"/>' % (d.w, d.h))
    d.hl(0, d.w - 1, d.h - 1, "#a3afbd")
    d.vl(d.w - 1, 0, d.h - 1, "#a3afbd")
    if pressed:
        d.hl(0, d.w - 2, 0, "#98a7b8")
        d.vl(0, 0, d.h - 2, "#98a7b8")


def tool_bg(d, selected):
    """The raised (or, selected, sunk) face of a plot tool button."""
    w, h = d.w, d.h
    if selected:
        d.fill(0, 0, w, h, "#b4c6da")
        d.hl(0, w - 1, 0, "#74889f")
        d.vl(0, 0, h - 1, "#74889f")
        d.hl(1, w - 1, h - 1, "#dfe7f0")
        d.vl(w - 1, 1, h - 1, "#dfe7f0")
    else:
        d.fill(0, 0, w, h, "#f3f5f8")
        d.hl(0, w - 1, 0, PAPER)
        d.vl(0, 0, h - 1, PAPER)
        d.hl(0, w - 1, h - 1, "#aeb9c5")
        d.vl(w - 1, 0, h - 1, "#aeb9c5")


def sheet(d, x, y, cols, rows, cw, ch, hi_col=None, hi_row=None, hi=LGREEN, head=True):
    """A small worksheet: cols x rows cells of cw x ch pixels, lines shared."""
    w, h = cols * cw + 1, rows * ch + 1
    d.fill(x, y, w, h, PAPER)
    if head:
        d.fill(x, y, w, ch + 1, HEAD)
    if hi_col is not None:
        d.fill(x + hi_col * cw, y, cw + 1, h, hi)
    if hi_row is not None:
        d.fill(x, y + hi_row * ch, w, ch + 1, hi)
    for i in range(1, cols):
        d.vl(x + i * cw, y, y + h - 1, GRID)
    for j in range(1, rows):
        d.hl(x, x + w - 1, y + j * ch, GRID)
    if hi_col is not None:
        d.box(x + hi_col * cw, y, cw + 1, h, stroke=DGREEN)
    if hi_row is not None:
        d.box(x, y + hi_row * ch, w, ch + 1, stroke=DGREEN)
    d.box(x, y, w, h, stroke="#5f6c7b")


def magnifier(d, cx, cy, r, hx, hy, sw=1.5, hw=2.5):
    d.circle(cx, cy, r, "#deedf9", INK, sw)
    k = (r + sw / 2) / math.hypot(hx - cx, hy - cy)
    d.path(path_of([(cx + (hx - cx) * k, cy + (hy - cy) * k), (hx, hy)]), None, INK, hw)


def posted_note(d, x, y, s, text):
    """A yellow note s pixels square with a folded corner."""
    f = max(3, s // 4)
    d.poly([(x, y), (x + s, y), (x + s, y + s - f), (x + s - f, y + s), (x, y + s)],
           YELLOW, "#a8861a", 1)
    d.poly([(x + s, y + s - f), (x + s - f, y + s - f), (x + s - f, y + s)], "#d9b53a", "#a8861a", 1)
    if text:
        step = max(2, s // 6)
        for i, yy in enumerate(range(int(y) + step + 1, int(y + s - f), step)):
            right = x + s - 3 if i < 2 else x + s - f - 2
            d.hl(int(x) + 3, int(right) - (1 if i % 2 else 0), yy, "#6b5a20")


def plus(d, cx, cy, arm, thick, col, halo=True):
    """A plus sign centred between pixels cx-1 and cx (even thickness)."""
    if halo:
        d.fill(cx - thick // 2 - 1, cy - arm - 1, thick + 2, 2 * arm + 2, PAPER)
        d.fill(cx - arm - 1, cy - thick // 2 - 1, 2 * arm + 2, thick + 2, PAPER)
    d.fill(cx - thick // 2, cy - arm, thick, 2 * arm, col)
    d.fill(cx - arm, cy - thick // 2, 2 * arm, thick, col)


def badge(d, cx, cy, r, col):
    d.circle(cx, cy, r + 1, PAPER)
    d.circle(cx, cy, r, col)


# ------------------------------------------------------------ gallery menu
# 32 x 32, transparent: one small chart of each plot type.

X0, Y0, X1, Y1 = 4, 27, 28, 3


def g_axes(d, left=True, bottom=True, right=False, top=False,
           lc=INK, bc=INK, rc=INK, tc=INK):
    if left:
        d.vl(X0, Y1, Y0, lc)
        for y in (9, 15, 21):
            d.hl(X0 - 2, X0 - 1, y, lc)
    if bottom:
        d.hl(X0, X1, Y0, bc)
        for x in (10, 16, 22):
            d.vl(x, Y0 + 1, Y0 + 2, bc)
    if right:
        d.vl(X1, Y1, Y0, rc)
        for y in (9, 15, 21):
            d.hl(X1 + 1, X1 + 2, y, rc)
    if top:
        d.hl(X0, X1, Y1, tc)
        for x in (10, 16, 22):
            d.vl(x, Y1 - 2, Y1 - 1, tc)


def bar(d, x, y, w, h, col):
    d.fill(x, y, w, h, col)
    d.box(x, y, w, h, stroke=mix(col, INK, 0.45))


def g_line(d):
    g_axes(d)
    pts = [(6, 22), (11, 13), (16, 17), (21, 8), (26, 11)]
    d.pl(pts, BLUE, 1.5)
    for x, y in pts:
        d.fill(x - 1, y - 1, 3, 3, BLUE)


def g_scatter(d):
    g_axes(d)
    for x, y in [(7, 22), (10, 17), (13, 20), (15, 13), (18, 16), (21, 10), (24, 12), (26, 6)]:
        d.dot(x, y, 1.7, RED)


def g_linear_group(d):
    g_axes(d)
    d.pl([(6, 23), (27, 6)], BLUE, 1.5)
    for x, y in [(7, 20), (11, 21), (13, 15), (17, 16), (20, 10), (24, 11), (26, 5)]:
        d.dot(x, y, 1.6, RED)


def two_lines(d):
    d.pl([(6, 22), (12, 17), (18, 14), (26, 6)], BLUE, 1.5)
    d.pl([(6, 8), (12, 12), (18, 19), (26, 21)], RED, 1.5)


def g_double_y(d):
    g_axes(d, right=True, lc=BLUE, rc=RED)
    two_lines(d)


def g_double_x(d):
    g_axes(d, top=True, bc=BLUE, tc=RED)
    two_lines(d)


def g_double_xy(d):
    g_axes(d, right=True, top=True, lc=BLUE, bc=BLUE, rc=RED, tc=RED)
    two_lines(d)


def g_high_low(d):
    g_axes(d)
    for x, hi, lo, op, cl in [(8, 10, 22, 18, 13), (13, 6, 18, 14, 9),
                              (18, 12, 24, 13, 20), (23, 5, 16, 14, 7)]:
        d.vl(x, hi, lo, BLUE)
        d.hl(x - 2, x - 1, op, BLUE)
        d.hl(x + 1, x + 2, cl, BLUE)


def g_step(d):
    g_axes(d)
    d.pl([(5, 23), (10, 23), (10, 17), (15, 17), (15, 20), (20, 20), (20, 10),
          (25, 10), (25, 6), (28, 6)], BLUE, 1)


def g_fill(d):
    g_axes(d)
    tops = [(5, 19), (10, 13), (15, 17), (20, 8), (25, 11), (28, 7)]
    d.poly([(5, 27)] + [(x, y) for x, y in tops] + [(28, 27)], LBLUE)
    d.pl(tops, BLUE, 1.5)


def g_bubble(d):
    g_axes(d)
    d.circle(11, 19, 4.5, BLUE, DBLUE, 1, op=0.55)
    d.circle(19.5, 11.5, 6, RED, DRED, 1, op=0.5)
    d.circle(24.5, 21.5, 3, GREEN, DGREEN, 1, op=0.6)
    d.circle(9, 8.5, 2.5, ORANGE, mix(ORANGE, INK, 0.4), 1, op=0.7)


def normal_curve(x, mu=16.5, s=4.6, top=6, base=26):
    return base - (base - top) * math.exp(-((x - mu) / s) ** 2 / 2)


def g_stat_group(d):
    g_axes(d)
    for x, t in [(6, 23), (10, 16), (14, 9), (18, 9), (22, 16)]:
        bar(d, x, t, 4, 27 - t, "#cfd8e3")
    d.path(path_of(curve(normal_curve, 5, 28)), None, RED, 1.5)


def prob_marks():
    return [4, 7, 10, 13, 15, 17, 20, 23, 26]


def g_probability(d):
    for y in prob_marks():
        d.hl(X0 + 1, X1, y, "#d5dbe2")
    g_axes(d)
    for y in prob_marks():
        d.hl(X0 - 2, X0 - 1, y, INK)
    d.pl([(6, 24), (27, 5)], RED, 1)
    for x, y in [(7, 22), (10, 19), (13, 17), (16, 14), (19, 12), (22, 10), (25, 6)]:
        d.dot(x, y, 1.6, BLUE)


def g_xy_probability(d):
    for y in prob_marks():
        d.hl(X0 + 1, X1, y, "#d5dbe2")
    for x in [6, 9, 12, 14, 16, 18, 20, 23, 27]:
        d.vl(x, Y1, Y0 - 1, "#d5dbe2")
    d.hl(X0, X1, Y0, INK)
    d.vl(X0, Y1, Y0, INK)
    d.pl([(6, 24), (27, 5)], RED, 1)
    for x, y in [(7, 22), (10, 19), (13, 17), (16, 14), (19, 12), (22, 10), (25, 6)]:
        d.dot(x, y, 1.6, BLUE)


def g_histogram(d):
    g_axes(d)
    for x, t in [(6, 22), (10, 14), (14, 7), (18, 11), (22, 18)]:
        bar(d, x, t, 5, 27 - t, LBLUE)


def box_whisker(d, cx, lo, q1, med, q3, hi, col):
    d.vl(cx, hi, q3, INK)
    d.vl(cx, q1, lo, INK)
    d.hl(cx - 2, cx + 2, hi, INK)
    d.hl(cx - 2, cx + 2, lo, INK)
    d.fill(cx - 3, q3, 7, q1 - q3 + 1, col)
    d.box(cx - 3, q3, 7, q1 - q3 + 1, stroke=INK)
    d.hl(cx - 3, cx + 3, med, INK)


def g_box(d):
    g_axes(d)
    box_whisker(d, 11, 24, 20, 16, 12, 7, LBLUE)
    box_whisker(d, 21, 19, 15, 12, 9, 4, LRED)


def g_percentile(d):
    g_axes(d)
    for cx, ys, col in [(11, [24, 20, 15, 11, 7], BLUE), (21, [20, 16, 12, 8, 4], RED)]:
        d.vl(cx, ys[-1], ys[0], GREY)
        for i, y in enumerate(ys):
            half = 3 if i in (1, 3) else 2
            d.hl(cx - half, cx + half, y, col)
        d.fill(cx - 1, ys[2] - 1, 3, 3, col)


def g_dot(d):
    g_axes(d)
    # one column of points per group, its mean marked across it
    groups = [(9, [24, 20, 16, 12], 18, BLUE), (16, [17, 13, 9, 5], 11, RED),
              (23, [22, 18, 14, 10], 16, GREEN)]
    for cx, ys, mean, col in groups:
        d.hl(cx - 3, cx + 3, mean, INK)
        for y in ys:
            d.dot(cx, y, 1.25, col)


def g_summary_column(d):
    g_axes(d)
    for x, t, e in [(6, 16, 4), (12, 9, 3), (18, 13, 5), (24, 19, 3)]:
        bar(d, x, t, 4, 27 - t, LBLUE)
        cx = x + 1
        d.vl(cx + 0, t - e, t, INK)
        d.hl(cx - 1, cx + 1, t - e, INK)


def g_bar_group(d):
    g_axes(d)
    for x0 in (6, 17):
        for i, (col, t) in enumerate([(BLUE, 12), (RED, 17), (GREEN, 8)]):
            t = t + (4 if x0 == 17 else 0) - (3 * i if x0 == 17 else 0)
            bar(d, x0 + 3 * i, t, 3, 27 - t, col)


def g_horizontal_bar(d):
    g_axes(d)
    for y, ln in [(6, 16), (12, 22), (18, 11)]:
        bar(d, 5, y, ln, 5, BLUE)


def g_stack_bar(d):
    g_axes(d)
    for y, parts in [(6, [7, 5, 5]), (12, [10, 7, 5]), (18, [5, 4, 4])]:
        x = 5
        for col, ln in zip((BLUE, RED, GREEN), parts):
            bar(d, x, y, ln + 1, 5, col)
            x += ln
    g_axes(d)


def g_double_y_bar(d):
    g_axes(d, top=True, bc=BLUE, tc=RED)
    for y, lb, lr in [(6, 17, 11), (15, 22, 16)]:
        bar(d, 5, y, lb, 4, BLUE)
        bar(d, 5, y + 3, lr, 4, RED)


def g_floating_bar(d):
    g_axes(d)
    for y, a, b in [(6, 10, 23), (12, 6, 17), (18, 13, 27)]:
        bar(d, a, y, b - a, 5, BLUE)


def g_column(d):
    g_axes(d)
    for x, t in [(6, 15), (12, 8), (18, 18), (24, 11)]:
        bar(d, x, t, 4, 27 - t, BLUE)


def g_stack_column(d):
    g_axes(d)
    for x, parts in [(7, [7, 5, 5]), (14, [10, 7, 4]), (21, [5, 4, 5])]:
        y = 27
        for col, ln in zip((BLUE, RED, GREEN), parts):
            bar(d, x, y - ln, 5, ln + 1, col)
            y -= ln
    g_axes(d)


def g_double_y_column(d):
    g_axes(d, right=True, lc=BLUE, rc=RED)
    for x, tb, tr in [(7, 11, 17), (17, 7, 13)]:
        bar(d, x, tb, 4, 27 - tb, BLUE)
        bar(d, x + 3, tr, 4, 27 - tr, RED)


def g_floating_column(d):
    g_axes(d)
    for x, a, b in [(7, 8, 21), (14, 4, 16), (21, 11, 25)]:
        bar(d, x, a, 5, b - a, BLUE)


def g_polar(d):
    cx = cy = 16
    for r in (5, 10, 14):
        d.circle(cx, cy, r, None, "#c3cbd5", 1)
    for k in range(4):
        a = k * math.pi / 4
        d.path(path_of([(cx - 14 * math.cos(a), cy - 14 * math.sin(a)),
                        (cx + 14 * math.cos(a), cy + 14 * math.sin(a))]), None, "#c3cbd5", 1)
    pts = []
    for i in range(97):
        t = 2 * math.pi * i / 96
        r = 12.5 * abs(math.cos(2 * t))
        pts.append((cx + r * math.cos(t), cy - r * math.sin(t)))
    d.path(path_of(pts, True), None, BLUE, 1.4)


def pie_slice(d, cx, cy, r, a0, a1, col):
    p0 = (cx + r * math.cos(math.radians(a0)), cy - r * math.sin(math.radians(a0)))
    p1 = (cx + r * math.cos(math.radians(a1)), cy - r * math.sin(math.radians(a1)))
    large = 1 if a1 - a0 > 180 else 0
    d.path("M%s,%s L%s,%s A%s,%s 0 %d 0 %s,%s Z" % (
        fmt(cx), fmt(cy), fmt(p0[0]), fmt(p0[1]), fmt(r), fmt(r), large,
        fmt(p1[0]), fmt(p1[1])), col, PAPER, 1)


def g_pie(d):
    for a0, a1, col in [(90, 215, BLUE), (215, 305, RED), (305, 380, GREEN)]:
        pie_slice(d, 15.5, 16.5, 12, a0, a1, col)
    mid = math.radians(57.5)
    pie_slice(d, 15.5 + 2.2 * math.cos(mid), 16.5 - 2.2 * math.sin(mid), 12, 20, 90, ORANGE)


def g_function(d):
    d.hl(2, 29, 17, INK)
    d.vl(7, 2, 29, INK)
    d.arrowhead((30.5, 17.5), (1, 0), 3, 4, INK)
    d.arrowhead((7.5, 1), (0, -1), 3, 4, INK)
    d.path(path_of(curve(lambda x: 17.5 - 8 * math.sin((x - 7.5) / 3.4), 3, 29, 40)), None, BLUE, 1.5)
    d.text(24, 11, "f", 11, INK, style="italic", family="DejaVu Serif")


def g_text(d):
    d.text(16, 22, "Aa", 17, INK, weight="bold", family="DejaVu Serif")
    d.hl(4, 27, 26, BLUE)


def g_template(d):
    d.poly([(6.5, 2.5), (20.5, 2.5), (25.5, 7.5), (25.5, 29.5), (6.5, 29.5)], PAPER, INK, 1)
    d.pl([(20, 2), (20, 7), (25, 7)], INK)
    d.vl(9, 10, 25, GREY)
    d.hl(9, 22, 25, GREY)
    d.pl([(10, 22), (14, 16), (17, 19), (22, 12)], BLUE, 1, dash=(2, 1.5))


GALLERY = [
    ("Linear_Group", g_linear_group), ("Line", g_line), ("Scatter", g_scatter),
    ("Double_Y", g_double_y), ("Double_X", g_double_x), ("Double_XY", g_double_xy),
    ("High_Low", g_high_low), ("Step", g_step), ("Fill", g_fill), ("Bubble", g_bubble),
    ("Stat_Group", g_stat_group), ("Probability", g_probability),
    ("XY_Probability", g_xy_probability), ("Histogram", g_histogram), ("Box", g_box),
    ("Percentile", g_percentile), ("Dot", g_dot), ("Summary_Column", g_summary_column),
    ("Bar_Group", g_bar_group), ("Horizontal_Bar", g_horizontal_bar),
    ("Stack_Bar", g_stack_bar), ("Double_Y_Bar", g_double_y_bar),
    ("Floating_Bar", g_floating_bar), ("Column", g_column), ("Stack_Column", g_stack_column),
    ("Double_Y_Column", g_double_y_column), ("Floating_Column", g_floating_column),
    ("Polar", g_polar), ("Pie", g_pie), ("Function", g_function), ("Text", g_text),
    ("Template", g_template),
]

# ------------------------------------------------------------- data window
# Buttons beside the grid's header and scroll bars.


def dw_expand(d):
    cx = d.w // 2
    cy = d.h // 2
    d.hl(cx - 4, cx + 4, cy - 5, INK)
    d.poly([(cx - 3.5, cy - 2), (cx + 4.5, cy - 2), (cx + 0.5, cy + 3)], INK)


def dw_collapse(d):
    cx = d.w // 2
    cy = d.h // 2
    d.hl(cx - 4, cx + 4, cy - 5, INK)
    d.poly([(cx - 3.5, cy + 3), (cx + 4.5, cy + 3), (cx + 0.5, cy - 2)], INK)


def dw_home(d):
    cx, cy = d.w // 2, d.h // 2
    d.poly([(cx - 8.5, cy + 0.5), (cx + 0.5, cy - 8), (cx + 9.5, cy + 0.5)], RED, DRED, 1)
    d.box(cx - 6, cy, 13, 8, stroke=INK, fill=PAPER)
    d.fill(cx - 1, cy + 3, 3, 4, BLUE)


def dw_hsplit(d):
    # Splits the grid into a top and a bottom pane.
    cy = d.h // 2
    d.hl(2, d.w - 4, cy - 1, INK)
    d.hl(2, d.w - 4, cy + 1, INK)
    cx = (d.w - 1) / 2
    d.poly([(cx - 2.5, cy - 2), (cx + 2.5, cy - 2), (cx, cy - 4.5)], INK)
    d.poly([(cx - 2.5, cy + 3), (cx + 2.5, cy + 3), (cx, cy + 5.5)], INK)


def dw_vsplit(d):
    # Splits the grid into a left and a right pane.
    cx = d.w // 2
    d.vl(cx - 1, 2, d.h - 4, INK)
    d.vl(cx + 1, 2, d.h - 4, INK)
    cy = (d.h - 1) / 2
    d.poly([(cx - 2, cy - 2.5), (cx - 2, cy + 2.5), (cx - 4.5, cy)], INK)
    d.poly([(cx + 3, cy - 2.5), (cx + 3, cy + 2.5), (cx + 5.5, cy)], INK)


# ----------------------------------------------------------- column format


def cf_color_well(d, pressed):
    button_bg(d, pressed, rx=4)
    # the swatch the well paints its colour into: 7 in at the sides, 8 at top and bottom
    d.box(6, 7, d.w - 12, d.h - 14, stroke="#6f7d8c", fill=PAPER)


def letter(s, size=15, weight="normal", style="normal", family="DejaVu Serif", dy=0):
    def draw(d):
        d.text(d.w / 2, 17 + dy, s, size, INK, weight=weight, style=style, family=family)
    return draw


def cf_underline(d):
    d.text(12, 16, "U", 14, INK, family="DejaVu Serif")
    d.hl(6, 17, 18, INK)


def cf_overline(d):
    d.text(12, 19, "O", 14, INK, family="DejaVu Serif")
    d.hl(6, 17, 5, INK)


def cf_strike(d):
    d.text(12, 17, "S", 14, INK, family="DejaVu Serif")
    d.hl(5, 18, 12, RED)


def cf_super(d):
    d.text(10, 18, "x", 14, INK, style="italic", family="DejaVu Serif")
    d.text(17, 11, "2", 8, BLUE, weight="bold")


def cf_sub(d):
    d.text(10, 15, "x", 14, INK, style="italic", family="DejaVu Serif")
    d.text(17, 20, "2", 8, BLUE, weight="bold")


def cf_align(kind):
    def draw(d):
        lengths = [14, 9, 14, 7]
        for i, ln in enumerate(lengths):
            y = 6 + 4 * i
            if kind == "left":
                x = 5
            elif kind == "right":
                x = 19 - ln
            else:
                x = 5 + (14 - ln) // 2
            d.fill(x, y, ln, 2, INK)
    return draw


COLUMN_FORMAT_BUTTONS = [
    ("Bold_Button", letter("B", 15, "bold")),
    ("Italic_Button", letter("I", 15, style="italic")),
    ("Underline_Button", cf_underline),
    ("Align_Left", cf_align("left")),
    ("Align_Center", cf_align("center")),
    ("Align_Right", cf_align("right")),
    ("Overline_Button", cf_overline),
    ("StrikeOut_Button", cf_strike),
    ("Normal_Button", letter("A", 15)),
    ("Superscript_Button", cf_super),
    ("Subscript_Button", cf_sub),
    ("AltFont_Button", letter("\u03a9", 15, family="DejaVu Serif")),
]

# ------------------------------------------------------------ data tools
# 24 x 24 flat glyphs for the data window's tool strip.


def dt_append_columns(d):
    sheet(d, 2, 4, 3, 4, 4, 4)
    plus(d, 19, 12, 4, 2, GREEN)


def dt_append_rows(d):
    sheet(d, 3, 2, 4, 3, 4, 4)
    plus(d, 11, 19, 4, 2, GREEN)


def dt_insert_column(d):
    sheet(d, 3, 6, 4, 4, 4, 4, hi_col=1)
    d.poly([(6.5, 1), (12.5, 1), (9.5, 4.5)], DGREEN)


def dt_insert_row(d):
    sheet(d, 6, 3, 4, 4, 4, 4, hi_row=2)
    d.poly([(1, 10.5), (1, 16.5), (4.5, 13.5)], DGREEN)


def dt_inspector(d):
    d.circle(12, 12, 9, BLUE, DBLUE, 1)
    d.fill(11, 6, 2, 2, PAPER)
    d.fill(11, 10, 2, 7, PAPER)
    d.hl(10, 10, 10, PAPER)
    d.hl(10, 13, 16, PAPER)


def cell_column(d, masked):
    x, y, w, ch = 3, 2, 13, 5
    for i in range(4):
        top = y + i * ch
        m = i in masked
        d.fill(x, top, w, ch + 1, "#f7d3cd" if m else PAPER)
        d.hl(x + 3, x + 9 - (i % 2) * 2, top + 2, RED if m else INK)
        d.hl(x + 3, x + 9 - (i % 2) * 2, top + 3, RED if m else INK)
    for i in range(1, 4):
        d.hl(x, x + w - 1, y + i * ch, GRID)
    d.box(x, y, w, 4 * ch + 1, stroke="#5f6c7b")


def dt_mask(d):
    cell_column(d, (1, 2))
    badge(d, 18, 18, 5, PAPER)
    d.circle(18, 18, 4.2, None, RED, 1.6)
    d.path(path_of([(15.2, 20.8), (20.8, 15.2)]), None, RED, 1.6)


def dt_unmask(d):
    cell_column(d, ())
    badge(d, 18, 18, 5, GREEN)
    d.path(path_of([(15.3, 18.2), (17.3, 20.2), (20.8, 15.8)]), None, PAPER, 1.7)


def dt_invert_mask(d):
    cell_column(d, (0, 2))
    badge(d, 18, 18, 5, BLUE)
    d.path(path_of([(16.5, 20.5), (16.5, 15.5)]), None, PAPER, 1.3)
    d.arrowhead((16.5, 14), (0, -1), 2.6, 3.6, PAPER)
    d.path(path_of([(19.5, 15.5), (19.5, 20.5)]), None, PAPER, 1.3)
    d.arrowhead((19.5, 22), (0, 1), 2.6, 3.6, PAPER)


def circular_arrow(d, cx, cy, r, col, sw):
    """Three quarters of a circle, counter-clockwise, ending in a head."""
    a0, a1 = math.radians(0), math.radians(270)
    pts = [(cx + r * math.cos(a0 + (a1 - a0) * i / 24), cy - r * math.sin(a0 + (a1 - a0) * i / 24))
           for i in range(25)]
    d.path(path_of(pts), None, PAPER, sw + 2, cap="butt")
    d.path(path_of(pts), None, col, sw, cap="butt")
    # at the end (the bottom of the circle) the path heads right
    ex, ey = pts[-1]
    k = sw * 1.6
    d.poly([(ex + k * 1.3, ey), (ex - 0.5, ey - k * 1.4), (ex - 0.5, ey + k * 1.4)], col, PAPER, 1)


def dt_plot_update(d):
    d.vl(3, 2, 19, INK)
    d.hl(3, 20, 19, INK)
    d.pl([(5, 15), (9, 9), (12, 12), (17, 4)], BLUE, 1.5)
    circular_arrow(d, 17, 15.5, 4.5, GREEN, 2)


def dt_sort(descending):
    def draw(d):
        lengths = [5, 9, 13]
        if descending:
            lengths.reverse()
        for i, ln in enumerate(lengths):
            bar(d, 3, 4 + 6 * i, ln, 4, BLUE)
        d.fill(19, 3, 2, 12, INK)
        d.poly([(16, 14), (24, 14), (20, 20)], INK)
    return draw


def dt_sticky(text):
    def draw(d):
        posted_note(d, 3.5, 3.5, 17, text)
    return draw


def dt_summary_stats(d):
    d.text(12, 19, "\u03a3", 19, BLUE, weight="bold", family="DejaVu Serif")


DATA_TOOLS = [
    ("Append_Columns_Small", dt_append_columns),
    ("Append_Rows_Small", dt_append_rows),
    ("Insert_Column_Small", dt_insert_column),
    ("Insert_Row_Small", dt_insert_row),
    ("Inspector_Small", dt_inspector),
    ("Invert_Mask_Button_Small", dt_invert_mask),
    ("Mask_Button_Small", dt_mask),
    ("Plot_Update_Small", dt_plot_update),
    ("Sort_Ascending_Small", dt_sort(False)),
    ("Sort_Descending_Small", dt_sort(True)),
    ("Sticky_Button_Small", dt_sticky(False)),
    ("Sticky_Button_Small_Text", dt_sticky(True)),
    ("Summary_Stats_Small", dt_summary_stats),
    ("Unmask_Button_Small", dt_unmask),
]

# -------------------------------------------------------------- calculator


def calc_indicator(label):
    def draw(d, on):
        cy = d.h / 2
        if on:
            d.circle(6.5, cy, 5, "#9ff0ac", None, op=0.6)
            d.circle(6.5, cy, 3.6, "#37c94f", "#1d7a30", 1)
            d.circle(5.6, cy - 1, 1.1, "#d8ffdf")
        else:
            d.circle(6.5, cy, 3.6, "#6e786f", "#3c433d", 1)
        d.text(14, 10.5, label, 9.5, "#101418" if on else "#5b626a", weight="bold",
               anchor="start", spacing=0.6)
    return draw


def calc_key(label):
    def draw(d, on):
        if on:
            d.box(0, 0, d.w, d.h, stroke="#22702f", fill="#45a857", rx=3)
            d.hl(2, d.w - 3, 1, "#6cc27b")
            d.text(d.w / 2, 13.5, label, 9.5, PAPER, weight="bold")
        else:
            d.box(0, 0, d.w, d.h, stroke="#8b939c", fill="#dcdfe2", rx=3)
            d.hl(2, d.w - 3, 1, "#f2f4f5")
            d.text(d.w / 2, 13.5, label, 9.5, "#5b626a", weight="bold")
    return draw


def calc_face(label, kind):
    """A key of the calculator's key pad: the label on a face whose colour
    tells digits, operations, prefixes and Enter apart."""
    faces = {
        "digit": ("#fbfcfd", "#9aa3ad", INK),
        "op": ("#4a5562", "#2b333c", PAPER),
        "prefix": ("#e9a23b", "#a8691a", "#241a0c"),
        "clear": ("#cc4b3c", "#93301f", PAPER),
        "enter": ("#2f6fb3", "#1f4e82", PAPER),
    }
    fill, stroke, ink = faces[kind]

    def draw(d):
        d.box(0, 0, d.w, d.h, stroke=stroke, fill=fill, rx=3)
        size = 12 if len(label) <= 2 else (10 if len(label) <= 3 else 8.5)
        if kind == "enter":
            for i, ch in enumerate(label):
                d.text(d.w / 2, 10 + i * 8, ch, 8.5, ink, weight="bold")
        else:
            d.text(d.w / 2, d.h / 2 + size * 0.36, label, size, ink, weight="bold")
    return draw


CALC_KEYS = [
    ("sqrt", "\u221ax", "op"), ("e(x)", "e\u02e3", "op"), ("10(x)", "10\u02e3", "op"),
    ("y(x)", "y\u02e3", "op"), ("1overx", "1/x", "op"), ("cngsign", "CHS", "op"),
    ("div", "\u00f7", "op"), ("ln", "ln", "op"), ("log", "log", "op"), ("sine", "sin", "op"),
    ("cosine", "cos", "op"), ("tan", "tan", "op"), ("eex", "EEX", "op"), ("mult", "\u00d7", "op"),
    ("topolar", "\u2192P", "op"), ("torect", "\u2192R", "op"), ("xsqrd", "x\u00b2", "op"),
    ("exchxy", "x\u2194y", "op"), ("clearentry", "CE", "clear"), ("minus", "\u2212", "op"),
    ("sci", "SCI", "prefix"), ("fix", "FIX", "prefix"), ("inverse", "INV", "prefix"),
    ("store", "STO", "prefix"), ("recall", "RCL", "prefix"), ("decimal", ".", "digit"),
    ("pi", "\u03c0", "op"), ("plus", "+", "op"), ("clear_mem", "CM", "clear"),
    ("clear_prog", "CP", "clear"), ("single_step", "SST", "prefix"), ("run_stop", "R/S", "prefix"),
] + [("num_%d" % n, str(n), "digit") for n in range(10)]


def calc_register(label, col):
    def draw(d):
        d.box(0, 0, 16, 16, stroke=mix(col, INK, 0.4), fill=col, rx=3)
        d.text(8, 12.5, label, 11, PAPER, weight="bold")
    return draw


# -------------------------------------------------------------- plot tools
# 26 x 20 faces of the plot window's tool palette.


def popup_mark(d):
    d.poly([(24, 15), (24, 18), (21, 18)], INK)


def pt_arrow(d):
    d.poly([(10, 3), (10, 16.5), (13, 13.5), (15.3, 18.3), (17.4, 17.4), (15.1, 12.7), (19.3, 12.7)],
           INK, PAPER, 0.6)


def pt_line(d):
    d.pl([(6, 15), (17, 5)], INK, 1.2)
    d.arrowhead((19.5, 3), (12, -11), 4.5, 4.5, INK)
    popup_mark(d)


def pt_table(d):
    sheet(d, 6, 4, 3, 3, 4, 4, head=True)
    d.fill(7, 5, 12, 4, "#c9d6e6")
    d.box(6, 4, 13, 13, stroke="#5f6c7b")


def pt_identify(d):
    d.circle(13.5, 10.5, 4.5, None, INK, 1)
    d.vl(13, 2, 7, INK)
    d.vl(13, 14, 19, INK)
    d.hl(5, 10, 10, INK)
    d.hl(17, 22, 10, INK)
    d.fill(12, 9, 3, 3, RED)


def pt_data_selection(d):
    d.box(4, 3, 18, 14, stroke=INK, dash=(2, 2))
    for x, y, col in [(8, 12, BLUE), (12, 7, BLUE), (16, 10, BLUE)]:
        d.dot(x, y, 1.7, col)


def pt_text(d):
    d.text(12, 16, "A", 15, INK, weight="bold", family="DejaVu Serif")
    popup_mark(d)


def pt_rect(d):
    d.box(5, 4, 15, 12, stroke=INK, fill=LBLUE)
    popup_mark(d)


def pt_oval(d):
    d.ellipse(12.5, 10, 7.5, 6, LBLUE, INK, 1)
    popup_mark(d)


def pt_round_rect(d):
    d.box(5, 4, 15, 12, stroke=INK, fill=LBLUE, rx=3.5)
    popup_mark(d)


def pt_polygon(d):
    d.poly([(5.5, 14.5), (8.5, 3.5), (16.5, 5.5), (19.5, 12.5), (11.5, 16.5)], LBLUE, INK, 1)
    popup_mark(d)


def pt_arc(d):
    d.path("M5.5,16.5 A14,12 0 0 1 19.5,4.5", None, INK, 1.3)
    d.path(path_of([(5.5, 16.5), (19.5, 16.5), (19.5, 4.5)]), None, GREY, 1, dash=(1.5, 1.5))
    popup_mark(d)


def pt_bezier(d):
    d.path(path_of([(4.5, 15.5), (8.5, 3.5)]), None, GREY, 1)
    d.path(path_of([(20.5, 4.5), (16.5, 16.5)]), None, GREY, 1)
    d.fill(7, 2, 3, 3, GREY)
    d.fill(15, 15, 3, 3, GREY)
    d.path("M4.5,15.5 C8.5,3.5 16.5,16.5 20.5,4.5", None, INK, 1.3)
    popup_mark(d)


def pt_align(d):
    d.vl(6, 2, 17, RED)
    bar(d, 7, 4, 12, 5, LBLUE)
    bar(d, 7, 11, 7, 5, LGREEN)
    popup_mark(d)


def eraser(d, a, b, c, e, outline=INK, halo=False):
    """An eraser block with corners a-b (long side) c, e; the pink end is a-e."""
    p = (a[0] + (b[0] - a[0]) * 0.4, a[1] + (b[1] - a[1]) * 0.4)
    q = (e[0] + (c[0] - e[0]) * 0.4, e[1] + (c[1] - e[1]) * 0.4)
    if halo:
        d.poly([a, b, c, e], PAPER, PAPER, 3)
    d.poly([p, b, c, q], "#f7f8fa")
    d.poly([a, p, q, e], "#ef8a9b")
    d.poly([a, b, c, e], None, outline, 1)
    d.path(path_of([p, q]), None, outline, 1)


def pt_eraser(d):
    d.hl(4, 21, 17, GREY)
    eraser(d, (5, 13), (13, 5), (18, 10), (10, 18))


def pt_zoom(d):
    magnifier(d, 11.5, 8.5, 5, 19, 16)


PLOT_TOOLS = {
    "Arrow_Tool": pt_arrow, "Line_Tool": pt_line, "Table_Tool": pt_table,
    "Identify_Tool": pt_identify, "Data_Selection_Tool": pt_data_selection,
    "Text_Tool": pt_text, "Rectangle_Tool": pt_rect, "Oval_Tool": pt_oval,
    "RoundCornered_Rectangle_Tool": pt_round_rect, "Polygon_Tool": pt_polygon,
    "Arc_Tool": pt_arc, "Bezier_Tool": pt_bezier, "Align_Tool": pt_align,
    "Eraser_Tool": pt_eraser, "Zoom_Tool": pt_zoom,
}


def align_picture(kind):
    """32 x 32: two objects lined up against a red guide."""
    def draw(d):
        if kind == "Left":
            d.vl(5, 2, 29, RED)
            bar(d, 6, 6, 15, 8, LBLUE)
            bar(d, 6, 18, 21, 8, LGREEN)
        elif kind == "Right":
            d.vl(26, 2, 29, RED)
            bar(d, 11, 6, 15, 8, LBLUE)
            bar(d, 5, 18, 21, 8, LGREEN)
        elif kind == "Top":
            d.hl(2, 29, 5, RED)
            bar(d, 6, 6, 8, 15, LBLUE)
            bar(d, 18, 6, 8, 21, LGREEN)
        elif kind == "Bottom":
            d.hl(2, 29, 26, RED)
            bar(d, 6, 11, 8, 15, LBLUE)
            bar(d, 18, 5, 8, 21, LGREEN)
        elif kind == "Horizontal":
            # horizontal centres on one vertical line
            bar(d, 9, 5, 14, 8, LBLUE)
            bar(d, 5, 18, 22, 8, LGREEN)
            d.vl(15, 2, 29, RED)
            d.vl(16, 2, 29, RED)
        else:
            # vertical centres on one horizontal line
            bar(d, 5, 9, 8, 14, LBLUE)
            bar(d, 18, 5, 8, 22, LGREEN)
            d.hl(2, 29, 15, RED)
            d.hl(2, 29, 16, RED)
    return draw


def shape_picture(kind):
    """24 x 20 on a transparent ground: the shapes of the object pop-up."""
    def draw(d):
        if kind == "Rectangle":
            d.box(4, 4, 16, 12, stroke=INK, fill=LBLUE)
        elif kind == "RoundCornered_Rectangle":
            d.box(4, 4, 16, 12, stroke=INK, fill=LBLUE, rx=3.5)
        elif kind == "Oval":
            d.ellipse(12, 10, 8, 6, LBLUE, INK, 1)
        elif kind == "Polygon":
            d.poly([(4.5, 14.5), (7.5, 3.5), (15.5, 5.5), (19.5, 12.5), (11.5, 16.5)], LBLUE, INK, 1)
        elif kind == "Arc":
            d.path("M4.5,16.5 A15,12 0 0 1 19.5,4.5", None, INK, 1.3)
        else:
            d.path("M3.5,15.5 C8.5,1.5 15.5,18.5 20.5,4.5", None, INK, 1.3)
    return draw


def pt_plot_interior(d):
    d.box(2, 1, d.w - 4, d.h - 2, stroke=INK, fill="#e3ecf6")
    d.pl([(5, 12), (10, 7), (14, 10), (20, 4), (25, 6)], BLUE, 1)


def pt_axis_swap(d):
    d.text(5, 13, "X", 10, INK, weight="bold")
    d.text(25, 13, "Y", 10, INK, weight="bold")
    d.path(path_of([(12, 6.5), (17, 6.5)]), None, BLUE, 1.2)
    d.arrowhead((19.5, 6.5), (1, 0), 3, 4.5, BLUE)
    d.path(path_of([(18, 11.5), (13, 11.5)]), None, BLUE, 1.2)
    d.arrowhead((10.5, 11.5), (-1, 0), 3, 4.5, BLUE)


def pt_axis_options(d):
    # The axis name is drawn over the middle; keep it clear.
    d.hl(1, d.w - 8, d.h - 2, INK)
    for x in range(1, d.w - 7, 4):
        d.vl(x, d.h - 4, d.h - 3, INK)
    d.poly([(d.w - 6, 6), (d.w - 1, 6), (d.w - 3.5, 9)], INK)


# ------------------------------------------------------------- plot window


def pw_tools(show):
    def draw(d):
        d.box(0, 0, 19, 13, stroke="#6f7d8c", fill=PAPER, rx=1)
        if show:
            d.poly([(7, 3), (7, 10), (12, 6.5)], INK)
        else:
            d.fill(1, 1, 6, 11, "#d3dce6")
            d.vl(7, 1, 11, "#6f7d8c")
            for y in (2, 5, 8):
                d.fill(2, y, 4, 2, BLUE)
            d.poly([(14, 3), (14, 10), (9, 6.5)], INK)
    return draw


def pw_extract(d):
    sheet(d, 0, 8, 3, 3, 4, 4)
    d.fill(6, 3, 2, 5, GREEN)
    d.poly([(3, 4), (11, 4), (7, 0)], GREEN)


# ----------------------------------------------------------------- dialogs


def dlg_plot_sizing(d):
    d.box(3, 3, 132, 86, stroke="#8b97a4", fill=PAPER)
    left, top, right, bottom = 40, 16, 124, 62
    d.vl(left, top, bottom, INK)
    d.hl(left, right, bottom, INK)
    d.box(left, top, right - left + 1, bottom - top + 1, stroke="#c3cbd5")
    d.vl(left, top, bottom, INK)
    d.hl(left, right, bottom, INK)
    for x in range(left + 14, right, 14):
        d.vl(x, bottom + 1, bottom + 2, INK)
    for y in range(top + 9, bottom, 9):
        d.hl(left - 2, left - 1, y, INK)
    d.path(path_of(curve(lambda x: 58 - 36 * (1 - math.exp(-(x - 42) / 26)), 42, 122, 30)),
           None, BLUE, 1.5)
    # axis width and height
    d.path(path_of([(left + 3, 75.5), (right - 2, 75.5)]), None, RED, 1)
    d.arrowhead((left + 0.5, 75.5), (-1, 0), 4, 5, RED)
    d.arrowhead((right + 0.5, 75.5), (1, 0), 4, 5, RED)
    d.vl(left, 70, 79, RED)
    d.vl(right, 70, 79, RED)
    d.path(path_of([(24.5, top + 3), (24.5, bottom - 2)]), None, RED, 1)
    d.arrowhead((24.5, top + 0.5), (0, -1), 4, 5, RED)
    d.arrowhead((24.5, bottom + 0.5), (0, 1), 4, 5, RED)
    d.hl(20, 29, top, RED)
    d.hl(20, 29, bottom, RED)
    # origin: the frame's corner measured from the page's corner
    d.path(path_of([(5.5, 10.5), (left - 3, 10.5)]), None, GREEN, 1, dash=(2, 2))
    d.arrowhead((left + 0.5, 10.5), (1, 0), 4, 5, GREEN)


def dlg_error_bar(d):
    cx = 27
    d.vl(cx, 20, 78, BLUE)
    d.fill(cx - 6, 19, 13, 2, BLUE)
    d.vl(cx, 88, 146, RED)
    d.fill(cx - 6, 145, 13, 2, RED)
    d.dot(cx, 83, 5, INK)
    d.text(cx + 16, 52, "+", 14, BLUE, weight="bold")
    d.text(cx + 16, 121, "\u2212", 14, RED, weight="bold")


def dlg_fit_view(d):
    d.vl(1, 1, 14, INK)
    d.hl(1, 14, 14, INK)
    d.path(path_of(curve(lambda x: 12.5 - 10 * (1 - math.exp(-(x - 2.5) / 4)), 2.5, 15, 20)),
           None, RED, 1.3)
    for x, y in [(3, 10), (6, 5), (10, 4), (13, 2)]:
        d.dot(x, y, 1.3, BLUE)


# --------------------------------------------------------------- app art


def app_mark(d, x, y, s):
    """The program's mark: a blue tile with axes and a rising curve, s pixels."""
    k = s / 128.0
    d.raw('<defs><linearGradient id="tile" x1="0" y1="0" x2="0" y2="1">'
          '<stop offset="0" stop-color="#3d82c8"/><stop offset="1" stop-color="#1d4d84"/>'
          '</linearGradient></defs>')
    d.raw('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="url(#tile)"/>' % (
        fmt(x + 4 * k), fmt(y + 4 * k), fmt(120 * k), fmt(120 * k), fmt(24 * k)))

    def P(px, py):
        return (x + px * k, y + py * k)
    d.path(path_of([P(28, 22), P(28, 100), P(106, 100)]), None, PAPER, 7 * k, cap="round")
    pts = [P(34, 90), P(48, 80), P(60, 70), P(72, 52), P(86, 42), P(100, 28)]
    d.path(path_of(pts), None, "#f3a43b", 7 * k)
    for px, py in pts[1:]:
        d.circle(px, py, 6.5 * k, PAPER, "#f3a43b", 3 * k)


def app_icon_large(d):
    app_mark(d, 0, 0, 128)


def app_icon_small(d):
    d.box(0, 0, 16, 16, stroke="#1d4d84", fill="#2f6fb3", rx=3)
    d.vl(3, 2, 12, PAPER)
    d.hl(3, 13, 12, PAPER)
    d.pl([(4, 11), (7, 8), (9, 8), (13, 3)], "#f3a43b", 1.5)


def splash(d):
    d.raw('<defs><linearGradient id="bg" x1="0" y1="0" x2="1" y2="1">'
          '<stop offset="0" stop-color="#14365f"/><stop offset="1" stop-color="#2f6fb3"/>'
          '</linearGradient></defs>')
    d.raw('<rect x="0" y="0" width="%d" height="%d" fill="url(#bg)"/>' % (d.w, d.h))
    # a plot motif below the name: a grid, columns, a fitted curve and its points
    for x in range(216, 480, 24):
        d.vl(x, 150, 259, "#3b6fa6")
    for y in range(150, 260, 22):
        d.hl(216, 479, y, "#3b6fa6")
    for i, hgt in enumerate([22, 40, 64, 86, 74, 52, 30]):
        d.fill(232 + 34 * i, 260 - hgt, 22, hgt, "#5d94cf", op=0.55)
    pts = curve(lambda x: 254 - 96 * math.exp(-((x - 357) / 62) ** 2 / 2), 222, 472, 40)
    d.path(path_of(pts), None, "#f3a43b", 3)
    for x in (243, 277, 311, 345, 379, 413, 447):
        y = 254 - 96 * math.exp(-((x - 357) / 62) ** 2 / 2) + (4 if x % 2 else -4)
        d.circle(x, y, 5, PAPER, "#f3a43b", 2)
    d.hl(0, d.w - 1, 260, "#f3a43b")
    d.push("translate(30,36)")
    app_mark(d, 0, 0, 64)
    d.pop()
    d.text(108, 82, "Corvalumetry", 40, PAPER, weight="bold", anchor="start")
    d.text(110, 110, "Scientific graphing and data analysis", 15, "#cfe0f3", anchor="start")


def logo(d):
    app_mark(d, 0, 14, 92)
    d.text(100, 70, "Corvalumetry", 33, RUST, weight="bold", anchor="start")
    d.text(102, 94, "Scientific graphing and data analysis", 13, "#5b4a44", anchor="start")


def pattern(horizontal):
    def draw(d):
        d.fill(0, 0, 32, 32, PAPER)
        for k in range(0, 32, 4):
            if horizontal:
                d.hl(0, 31, k, "#000000")
            else:
                d.vl(k, 0, 31, "#000000")
    return draw


# ----------------------------------------------------------------- toolbar
# 16 x 16 on a transparent ground.


def tb_new(d):
    d.poly([(3.5, 1.5), (9.5, 1.5), (12.5, 4.5), (12.5, 14.5), (3.5, 14.5)], PAPER, INK, 1)
    d.pl([(9, 1), (9, 4), (12, 4)], INK)
    d.dot(12, 12, 3, YELLOW, "#a8861a", 1)


def tb_open(d):
    d.poly([(1.5, 3.5), (6.5, 3.5), (7.5, 4.5), (13.5, 4.5), (13.5, 13.5), (1.5, 13.5)],
           "#e9b949", "#8c6410", 1)
    d.poly([(1.5, 13.5), (4.5, 7.5), (15.5, 7.5), (13.5, 13.5)], "#f8dc82", "#8c6410", 1)


def tb_save(d):
    d.box(1, 1, 14, 14, stroke=DBLUE, fill=BLUE, rx=1)
    d.fill(4, 2, 8, 5, PAPER)
    d.hl(5, 10, 4, "#9fb3c8")
    d.fill(4, 10, 8, 5, "#d5dde6")
    d.fill(9, 11, 2, 3, DBLUE)


def tb_print(d):
    d.box(4, 1, 8, 6, stroke=INK, fill=PAPER)
    d.box(1, 5, 14, 7, stroke=INK, fill="#a3adb8", rx=1)
    d.fill(12, 7, 2, 1, GREEN)
    d.box(4, 9, 8, 6, stroke=INK, fill=PAPER)
    d.hl(6, 9, 11, GREY)
    d.hl(6, 9, 13, GREY)


def tb_cut(d):
    d.path(path_of([(10.2, 10.2), (4.5, 1.5)]), None, "#59636e", 1.5)
    d.path(path_of([(5.8, 10.2), (11.5, 1.5)]), None, "#59636e", 1.5)
    d.circle(4.5, 12.5, 2.4, None, RED, 1.4)
    d.circle(11.5, 12.5, 2.4, None, RED, 1.4)
    d.fill(7, 6, 2, 2, INK)


def tb_copy(d):
    d.box(1, 1, 9, 11, stroke=INK, fill=PAPER)
    d.box(6, 4, 9, 11, stroke=INK, fill=PAPER)
    for y in (7, 9, 11):
        d.hl(8, 12, y, GREY)


def tb_paste(d):
    d.box(1, 2, 11, 13, stroke="#6e4b1f", fill="#c49457", rx=1)
    d.box(4, 1, 5, 3, stroke=INK, fill="#c9d0d8")
    d.box(6, 6, 9, 9, stroke=INK, fill=PAPER)
    for y in (9, 11):
        d.hl(8, 12, y, GREY)


def tb_delete(d):
    d.path(path_of([(3.5, 3.5), (12.5, 12.5)]), None, RED, 2.4)
    d.path(path_of([(12.5, 3.5), (3.5, 12.5)]), None, RED, 2.4)


def tb_undo(d):
    d.path("M4.5,5.5 L9.5,5.5 A4,4 0 0 1 9.5,13.5 L6,13.5", None, BLUE, 1.8, cap="butt")
    d.poly([(1, 5.5), (5.5, 1.5), (5.5, 9.5)], BLUE)


def tb_redo(d):
    d.push("matrix(-1,0,0,1,16,0)")
    tb_undo(d)
    d.pop()


def tb_find(d):
    magnifier(d, 6.5, 6.5, 4.3, 14, 14)


def tb_find_again(d):
    magnifier(d, 6, 6, 3.8, 10.5, 10.5, sw=1.4, hw=2.2)
    d.fill(9, 12, 4, 2, GREEN)
    d.poly([(12, 10), (15.8, 13), (12, 16)], GREEN)


def tb_group(d):
    d.box(3, 3, 7, 7, stroke=DBLUE, fill=LBLUE)
    d.circle(10.5, 10.5, 3.3, LRED, DRED, 1)
    for x, y in [(1, 1), (13, 1), (1, 13), (13, 13)]:
        d.fill(x, y, 2, 2, INK)


def tb_ungroup(d):
    d.box(2, 2, 6, 6, stroke=DBLUE, fill=LBLUE)
    for x, y in [(1, 1), (7, 1), (1, 7), (7, 7)]:
        d.fill(x, y, 2, 2, INK)
    d.circle(11.5, 11.5, 3, LRED, DRED, 1)
    for x, y in [(8, 8), (14, 8), (8, 14), (14, 14)]:
        d.fill(x, y, 2, 2, INK)


def tb_front(d):
    d.box(1, 1, 9, 9, stroke=GREY, fill=PAPER)
    d.box(6, 6, 9, 9, stroke=DBLUE, fill=BLUE)


def tb_back(d):
    d.box(1, 1, 9, 9, stroke=DBLUE, fill=BLUE)
    d.box(6, 6, 9, 9, stroke=GREY, fill=PAPER)


def tb_help(d):
    d.circle(8, 8, 7, BLUE, DBLUE, 1)
    d.text(8, 12.5, "?", 11.5, PAPER, weight="bold")


def tb_empty(d):
    pass


TOOLBAR = [
    ("FileNew_16x16", tb_new), ("FileOpen_16x16", tb_open), ("FileSave_16x16", tb_save),
    ("Print_16x16", tb_print), ("Cut_16x16", tb_cut), ("Copy_16x16", tb_copy),
    ("Paste_16x16", tb_paste), ("Delete_16x16", tb_delete), ("Undo_16x16", tb_undo),
    ("Redo_16x16", tb_redo), ("Find_16x16", tb_find), ("FindAgain_16x16", tb_find_again),
    ("ObjGroup_16x16", tb_group), ("ObjUngroup_16x16", tb_ungroup),
    ("ObjSendFront_16x16", tb_front), ("ObjSendBack_16x16", tb_back),
    ("Help_16x16", tb_help), ("Empty_16x16", tb_empty),
]

# ----------------------------------------------------------------- cursors
# 32 x 32, transparent, with a white halo so they show on dark ground.


def haloed(d, draw_path_fn):
    draw_path_fn(PAPER, 3)
    draw_path_fn(INK, 1)


def cur_eraser(d):
    # the rubbing face runs through the hot spot (11, 21)
    a, e = (8, 18), (14, 24)
    b, c = (17, 9), (23, 15)
    eraser(d, a, b, c, e, halo=True)
    d.fill(11, 21, 1, 1, INK)


def crosshair(d, cx, cy, arm, gap):
    x, y = cx + 0.5, cy + 0.5
    segs = [((x, y - arm), (x, y - gap)), ((x, y + gap), (x, y + arm)),
            ((x - arm, y), (x - gap, y)), ((x + gap, y), (x + arm, y))]
    for col, sw in ((PAPER, 3), (INK, 1)):
        for p, q in segs:
            d.path(path_of([p, q]), None, col, sw, cap="butt" if sw == 1 else "square")


def cur_ident(d):
    crosshair(d, 15, 15, 12, 3)
    d.circle(15.5, 15.5, 7, None, PAPER, 3)
    d.circle(15.5, 15.5, 7, None, INK, 1)


def cur_zoom(sign):
    def draw(d):
        cx = cy = 16
        r = 7
        d.path(path_of([(cx + 5.5, cy + 5.5), (cx + 12, cy + 12)]), None, PAPER, 5.5)
        d.circle(cx, cy, r, "#eaf3fb", PAPER, 4)
        d.circle(cx, cy, r, None, INK, 1.5)
        d.path(path_of([(cx + 5.5, cy + 5.5), (cx + 12, cy + 12)]), None, INK, 3)
        d.fill(cx - 4, cy - 1, 8, 2, INK)
        if sign == "+":
            d.fill(cx - 1, cy - 4, 2, 8, INK)
    return draw


def cur_create(d):
    crosshair(d, 16, 16, 10, 0)
    d.box(21, 21, 8, 7, stroke=PAPER, sw=3)
    d.box(22, 22, 6, 5, stroke=INK, fill=LBLUE)


def cur_data_select(d):
    crosshair(d, 16, 16, 10, 0)
    d.box(20, 20, 10, 10, stroke=PAPER, fill=PAPER, sw=1)
    d.box(20, 20, 10, 10, stroke=INK, dash=(2, 1))
    d.dot(24, 24, 1.6, BLUE)


CURSORS = [
    ("Eraser_cursor", cur_eraser), ("Ident_cursor", cur_ident),
    ("ZoomIn_cursor", cur_zoom("+")), ("ZoomOut_cursor", cur_zoom("-")),
    ("CreateObject_cursor", cur_create), ("DataSelect_cursor", cur_data_select),
]

# ------------------------------------------------------------ the pictures

# resource prefix -> folder under resources/
FOLDERS = [
    ("/app", "app"),
    ("/menu_icons", "gallery_menu"),
    ("/dataWindow_icons", "data_window"),
    ("/columnFormat_icons", "column_format"),
    ("/formulaWindow_icons", "formula"),
    ("/dataTool_icons", "data_tools"),
    ("/calculator_icons", "calculator"),
    ("/plotTool_icons", "plot_tools"),
    ("/plot_window", "plot_window"),
    ("/dialogs", "dialogs"),
    ("/patterns", "patterns"),
    ("/toolbar_icons", "toolbar"),
    ("/cursors", "cursors"),
]

PICTURES = []  # (folder, name, width, height, state, draw)


def add(folder, name, w, h, draw, state="normal"):
    PICTURES.append((folder, name, w, h, state, draw))


def with_bg(bg, glyph, pressed=False, shift=True):
    """glyph over a background drawer bg(d, pressed); a pressed glyph sinks 1 px."""
    def draw(d):
        if bg is not None:
            bg(d, pressed)
        if pressed and shift:
            d.push("translate(1,1)")
        glyph(d)
        if pressed and shift:
            d.pop()
    return draw


def flat_bg(d, pressed):
    if pressed:
        pressed_bg(d)


def define():
    for name, fn in GALLERY:
        add("gallery_menu", name, 32, 32, fn)

    # data window: header button, home corner, split buttons
    for name, glyph, w, h in [("Expand_Header", dw_expand, 15, 28),
                              ("Collapse_Header", dw_collapse, 15, 46)]:
        add("data_window", name, w, h, with_bg(header_bg, glyph))
        add("data_window", name + "_Pressed", w, h, with_bg(header_bg, glyph, True))
        add("data_window", name + "_Disabled", w, h, with_bg(header_bg, glyph), "disabled")
    for name, h in [("Home", 28), ("Home_Expanded", 46)]:
        base = "Home_Normal" if name == "Home" else name
        add("data_window", base, 48, h, with_bg(header_bg, dw_home))
        add("data_window", name + "_Pressed", 48, h, with_bg(header_bg, dw_home, True))
        add("data_window", name + "_Disabled", 48, h, with_bg(header_bg, dw_home), "disabled")
    add("data_window", "Horizontal_Split", 15, 11, with_bg(header_bg, dw_hsplit))
    add("data_window", "Vertical_Split", 11, 15, with_bg(header_bg, dw_vsplit))

    # column format
    add("column_format", "Color_Well", 48, 26, lambda d: cf_color_well(d, False))
    add("column_format", "Color_Well_Disabled", 48, 26, lambda d: cf_color_well(d, False), "disabled")
    add("column_format", "Color_Well_Selected", 48, 26, lambda d: cf_color_well(d, True))
    for name, glyph in COLUMN_FORMAT_BUTTONS:
        add("column_format", name + "_Active", 24, 24, with_bg(button_bg, glyph))
        add("column_format", name + "_Pressed", 24, 24, with_bg(button_bg, glyph, True))

    # formula entry note button
    for name, text in [("Sticky_Button", False), ("Sticky_Button_Text", True)]:
        glyph = (lambda t: (lambda d: posted_note(d, 4.5, 4.5, 23, t)))(text)
        add("formula", name, 32, 32, with_bg(flat_bg, glyph))
        add("formula", name + "_Disabled", 32, 32, with_bg(flat_bg, glyph), "disabled")
        add("formula", name + "_Pressed", 32, 32, with_bg(flat_bg, glyph, True))

    # data tool strip
    for name, glyph in DATA_TOOLS:
        add("data_tools", name, 24, 24, with_bg(flat_bg, glyph))
        add("data_tools", name + "_Disabled", 24, 24, with_bg(flat_bg, glyph), "disabled")
        add("data_tools", name + "_Pressed", 24, 24, with_bg(flat_bg, glyph, True))

    # calculator indicators
    for name, label in [("calc_mode", "CALC"), ("trace_mode", "TRACE"), ("run_mode", "RUN")]:
        fn = calc_indicator(label)
        add("calculator", name, 68, 13, (lambda f: lambda d: f(d, False))(fn))
        add("calculator", name + "_on", 68, 13, (lambda f: lambda d: f(d, True))(fn))
    for name, label in [("Deg", "DEG"), ("Rad", "RAD")]:
        fn = calc_key(label)
        add("calculator", name + "_off", 33, 19, (lambda f: lambda d: f(d, False))(fn))
        add("calculator", name + "_on", 33, 19, (lambda f: lambda d: f(d, True))(fn))
    add("calculator", "x_icon", 16, 16, calc_register("X", BLUE))
    add("calculator", "y_icon", 16, 16, calc_register("Y", GREEN))
    for name, label, kind in CALC_KEYS:
        add("calculator", name, 31, 19, calc_face(label, kind))
    add("calculator", "enter", 31, 45, calc_face("ENTER", "enter"))

    # plot tools
    for name, glyph in PLOT_TOOLS.items():
        add("plot_tools", name, 26, 20, with_bg(lambda d, p: tool_bg(d, p), glyph))
        add("plot_tools", name + "_Selected", 26, 20, with_bg(lambda d, p: tool_bg(d, p), glyph, True))
        if name in ("Identify_Tool", "Data_Selection_Tool", "Zoom_Tool"):
            add("plot_tools", name + "_Off", 26, 20, with_bg(lambda d, p: tool_bg(d, p), glyph), "off")
    for kind in ("Bottom", "Horizontal", "Left", "Right", "Top", "Vertical"):
        fn = align_picture(kind)
        add("plot_tools", "Align_%s_White" % kind, 32, 32,
            (lambda f: lambda d: (d.fill(0, 0, 32, 32, PAPER), f(d)))(fn))
        add("plot_tools", "Align_%s_Transparent" % kind, 32, 32, fn)
    for kind in ("Rectangle", "RoundCornered_Rectangle", "Oval", "Polygon", "Arc", "Bezier"):
        add("plot_tools", kind + "_Transparent", 24, 20, shape_picture(kind))
    add("plot_tools", "Plot_InteriorTool", 30, 17, pt_plot_interior)
    add("plot_tools", "Plot_AxisSwapTool", 30, 17, pt_axis_swap)
    add("plot_tools", "Plot_AxisOptionsTool", 30, 17, pt_axis_options)

    add("plot_window", "ShowPlotTools", 19, 13, pw_tools(True))
    add("plot_window", "HidePlotTools", 19, 13, pw_tools(False))
    add("plot_window", "ExtractData", 14, 20, pw_extract)

    add("dialogs", "PlotSizing", 138, 92, dlg_plot_sizing)
    add("dialogs", "ErrorBarImage", 55, 166, dlg_error_bar)
    add("dialogs", "CFitView", 16, 16, dlg_fit_view)

    add("app", "SplashScreen", 480, 300, splash)
    add("app", "logorust400", 400, 120, logo)
    add("app", "ZPIconLarge", 128, 128, app_icon_large)
    add("app", "ZPIcon_16x16", 16, 16, app_icon_small)

    add("patterns", "HPat32", 32, 32, pattern(True))
    add("patterns", "VPat32", 32, 32, pattern(False))

    for name, fn in TOOLBAR:
        add("toolbar", name, 16, 16, fn)
    add("toolbar", "Empty_8x16", 8, 16, tb_empty)

    for name, fn in CURSORS:
        add("cursors", name, 32, 32, fn)


def render(folder, name, w, h, state, draw):
    d = Draw(w, h, state)
    draw(d)
    target = os.path.join(HERE, folder, name + ".png")
    os.makedirs(os.path.dirname(target), exist_ok=True)
    subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-f", "png", "-o", target],
                   input=d.svg().encode("utf-8"), check=True)


def write_qrc():
    by_folder = {}
    for folder, name, *_ in PICTURES:
        by_folder.setdefault(folder, []).append(name + ".png")
    lines = ['<!DOCTYPE RCC>', '<!-- Written by resources/make_icons.py. -->', '<RCC version="1.0">']
    for prefix, folder in FOLDERS:
        lines.append('<qresource prefix="%s">' % prefix)
        for f in sorted(by_folder.pop(folder)):
            rel = "resources/%s/%s" % (folder, f)
            lines.append('    <file alias="%s">../../%s</file>' % (rel, rel))
        lines.append("</qresource>")
    assert not by_folder, by_folder
    lines.append("</RCC>")
    with open(QRC, "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    define()
    names = [(f, n) for f, n, *_ in PICTURES]
    assert len(names) == len(set(names)), "a picture is defined twice"
    for pic in PICTURES:
        render(*pic)
    write_qrc()
    print("%d pictures" % len(PICTURES))


if __name__ == "__main__":
    sys.exit(main())
