"""Face parts for the emoticons, designed on a face of radius 100 units.

Call with ctx translated to the face centre and scaled by radius/100; the
outline width `ol` is given in device pixels."""
import math
from kit import *

FEATURE = "#3B2A1A"      # eyes, brows, mouth lines
MOUTH = "#8E1B1B"
TONGUE = "#FF7A8A"
TEAR = "#4FC3F7"
BLUSH = "#FF7043"


def head(ctx, ol, base=FACE, shade=FACE_SHADE, r=100):
    figure(ctx, lambda c: c.arc(0, 0, r, 0, 2 * math.pi), base, shade=shade,
           light=WHITE, gloss=0.75, lw=ol, gloss_box=(-r * 0.72, -r * 0.8, r * 0.62, r * 0.42))


def line(ctx, pts, width, colour=FEATURE, curve=False):
    ctx.save()
    ctx.new_path()
    if curve:
        ctx.move_to(*pts[0])
        ctx.curve_to(*pts[1], *pts[2], *pts[3])
    else:
        ctx.move_to(*pts[0])
        for p in pts[1:]:
            ctx.line_to(*p)
    src(ctx, colour)
    ctx.set_line_width(width)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke()
    ctx.restore()


def eyes(ctx, dx=34, y=-22, rx=15, ry=23, open_=1.0, look=(0, 0)):
    """Big dark eyes with a white glint; open_ < 1 closes them (blink)."""
    for sx in (-1, 1):
        cx = sx * dx + look[0]
        cy = y + look[1]
        if open_ < 0.2:
            line(ctx, [(cx - rx, cy), (cx - rx / 2, cy + 4), (cx + rx / 2, cy + 4), (cx + rx, cy)],
                 7, curve=True)
            continue
        ellipse(ctx, cx, cy, rx, ry * open_)
        src(ctx, FEATURE)
        ctx.fill()
        if open_ > 0.5:
            ellipse(ctx, cx - rx * 0.32, cy - ry * 0.38 * open_, rx * 0.38, rx * 0.38)
            src(ctx, WHITE)
            ctx.fill()
            ellipse(ctx, cx + rx * 0.35, cy + ry * 0.35 * open_, rx * 0.16, rx * 0.16)
            ctx.fill()


def happy_eyes(ctx, dx=34, y=-22, w=17):
    """Closed, smiling eyes: upside-down arcs."""
    for sx in (-1, 1):
        cx = sx * dx
        line(ctx, [(cx - w, y + 6), (cx - w * 0.6, y - 12), (cx + w * 0.6, y - 12), (cx + w, y + 6)],
             8, curve=True)


def squeezed_eyes(ctx, dx=36, y=-24, s=14):
    """Laughing: > <"""
    for sx in (-1, 1):
        cx = sx * dx
        line(ctx, [(cx + sx * s, y - s), (cx - sx * s * 0.6, y), (cx + sx * s, y + s)], 8)


def brows(ctx, angle, dx=34, y=-58, w=18, width=7):
    """angle > 0: inner ends down (angry); < 0: inner ends up (sad)."""
    for sx in (-1, 1):
        cx = sx * dx
        inner = (cx - sx * w, y + angle)
        outer = (cx + sx * w, y - angle)
        line(ctx, [outer, inner], width)


def blush(ctx, alpha=0.55, dx=58, y=18, rx=17, ry=10):
    for sx in (-1, 1):
        ellipse(ctx, sx * dx, y, rx, ry)
        src(ctx, BLUSH, alpha)
        ctx.fill()


def grin(ctx, ol, w=62, top=14, depth=66, teeth=True, tongue=True):
    """Wide open D-shaped smile."""
    def shape(c):
        c.move_to(-w, top)
        c.curve_to(-w * 0.8, top + depth, w * 0.8, top + depth, w, top)
        c.curve_to(w * 0.4, top + 8, -w * 0.4, top + 8, -w, top)
        c.close_path()

    ctx.save()
    ctx.new_path()
    shape(ctx)
    src(ctx, MOUTH)
    ctx.fill_preserve()
    ctx.clip()
    if tongue:
        ellipse(ctx, 0, top + depth * 0.82, w * 0.5, depth * 0.32)
        src(ctx, TONGUE)
        ctx.fill()
    if teeth:
        ctx.rectangle(-w, top - 20, 2 * w, 34)
        src(ctx, WHITE)
        ctx.fill()
    ctx.restore()
    ctx.save()
    ctx.new_path()
    shape(ctx)
    m = ctx.get_matrix()
    ctx.identity_matrix()
    src(ctx, FEATURE)
    ctx.set_line_width(ol)
    ctx.stroke()
    ctx.set_matrix(m)
    ctx.restore()


def smile(ctx, w=40, y=30, depth=24, width=8):
    line(ctx, [(-w, y), (-w * 0.5, y + depth), (w * 0.5, y + depth), (w, y)], width, curve=True)


def frown(ctx, w=32, y=52, depth=18, width=8):
    line(ctx, [(-w, y), (-w * 0.5, y - depth), (w * 0.5, y - depth), (w, y)], width, curve=True)


def drop(ctx, x, y, s, ol, colour=TEAR):
    """A water drop, point up, centre of its round part at (x, y)."""
    def shape(c):
        c.move_to(x, y - s * 1.9)
        c.curve_to(x + s * 0.4, y - s * 1.1, x + s, y - s * 0.6, x + s, y)
        c.arc(x, y, s, 0, math.pi)
        c.curve_to(x - s, y - s * 0.6, x - s * 0.4, y - s * 1.1, x, y - s * 1.9)
        c.close_path()

    figure(ctx, shape, colour, shade="#0288D1", light=WHITE, gloss=0.9, lw=ol,
           gloss_box=(x - s * 0.7, y - s * 0.7, s * 0.6, s * 0.8))
