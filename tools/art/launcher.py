"""The launcher: the apple alone, and the apple with its four tool icons."""
import math
from kit import *

# Hot-spot rectangles inside the 162 x 154 picture (the picture sits at (1, 1)
# in the window, so these are the window's hot spots moved by (-1, -1)).
SPOTS = {
    "pointer": (69, 0, 51, 34),     # lightning: pointer
    "media": (101, 35, 51, 34),   # two speech bubbles: external media
    "emoticons": (108, 73, 51, 36),   # round face: emoticons
    "drawing": (91, 115, 61, 38),   # pencil: drawing
}
NORMAL_SCALE = 0.92
# enlarged look while highlighted; the bolt touches the picture's top edge
HIGH_SCALE = {"pointer": 1.0, "media": 1.08, "emoticons": 1.08, "drawing": 1.06}
HALO = "#FFEB3B"


def apple_body(ctx):
    ctx.move_to(40, 33)
    ctx.curve_to(46, 25, 52, 23, 58, 23.5)
    ctx.curve_to(71, 24.5, 78.5, 39, 78, 56)
    ctx.curve_to(77.5, 78, 67, 101, 56, 101.5)
    ctx.curve_to(50, 101.8, 45, 98, 40, 98)
    ctx.curve_to(35, 98, 30, 101.8, 24, 101.5)
    ctx.curve_to(13, 101, 2.5, 78, 2, 56)
    ctx.curve_to(1.5, 39, 9, 24.5, 22, 23.5)
    ctx.curve_to(28, 23, 34, 25, 40, 33)
    ctx.close_path()


def stem(ctx):
    ctx.move_to(37.5, 31)
    ctx.curve_to(37, 22, 38.5, 15, 42, 9)
    ctx.line_to(46.5, 11)
    ctx.curve_to(43.5, 16, 42.5, 23, 42.5, 31)
    ctx.close_path()


def leaf(ctx):
    ctx.move_to(44, 19)
    ctx.curve_to(46, 7, 56, 2, 66, 3)
    ctx.curve_to(64, 14, 55, 21, 44, 19)
    ctx.close_path()


def draw_apple(ctx, lw=2):
    """`lw` is the outline in device pixels; callers that scale the apple scale it too."""
    figure(ctx, stem, "#8D5A3B", shade="#5D3A26", lw=lw)
    figure(ctx, leaf, GREEN, shade=GREEN_SHADE, light=GREEN_LIGHT, lw=lw, gloss=0.7,
           gloss_box=(47, 6, 12, 7))
    stroke_line(ctx, [(47, 17), (55, 11), (62, 6)], GREEN_SHADE, 1.6)
    figure(ctx, apple_body, GREEN, shade=GREEN_SHADE, light=GREEN_LIGHT, lw=lw,
           gloss=0.9, gloss_box=(8, 31, 32, 34))
    # the glint that makes it glossy
    ctx.save()
    src(ctx, WHITE, 0.9)
    ellipse(ctx, 18, 44, 4.2, 6.5)
    ctx.fill()
    ellipse(ctx, 25, 35.5, 2.6, 2.2)
    ctx.fill()
    ctx.restore()


# ------------------------------------------------------------- the icons
# Each is drawn around (0, 0) for a box of about w x h; the caller scales.

def bolt_path(ctx):
    polygon(ctx, [(2, -15.5), (-17, 4), (-4, 4), (-10, 16), (17, -5), (4, -5), (13, -15.5)])


def draw_bolt(ctx, hot):
    figure(ctx, bolt_path, "#FFD21F" if hot else "#FFC107", shade="#F57F17",
           light=WHITE, gloss=0.8 if hot else 0.6, lw=2, gloss_box=(-8, -16, 12, 14))


def bubbles(ctx, hot):
    def back(c):
        round_rect(c, -25, -17, 32, 22, 9)
        polygon(c, [(-17, 3), (-21, 13), (-8, 4)])

    def front(c):
        round_rect(c, -6, -6, 31, 21, 9)
        polygon(c, [(15, 13), (21, 21), (8, 14)])

    def merged(path):
        def p(c):
            c.set_fill_rule(cairo.FILL_RULE_WINDING)
            path(c)
        return p

    figure(ctx, merged(back), "#3D8BF2" if hot else BLUE, shade=BLUE_SHADE, light=WHITE,
           gloss=0.6, lw=2)
    figure(ctx, merged(front), WHITE, shade="#B8C7DA", light=WHITE, gloss=0, lw=2)
    src(ctx, "#FB8C00" if hot else "#F57C00")
    for dx in (1.5, 9.5, 17.5):
        ctx.arc(dx, 4.5, 2.6, 0, 2 * math.pi)
        ctx.fill()
    src(ctx, WHITE)
    for dx in (-18, -11, -4):
        ctx.arc(dx, -7, 2.4, 0, 2 * math.pi)
        ctx.fill()


def face(ctx, hot):
    r = 17
    figure(ctx, lambda c: c.arc(0, 0, r, 0, 2 * math.pi), "#FFD54F" if hot else FACE,
           shade="#F57F17" if hot else FACE_SHADE, light=WHITE, gloss=0.75, lw=2,
           gloss_box=(-14, -15, 14, 11))
    src(ctx, OUTLINE)
    ellipse(ctx, -6, -4, 2.6, 3.6)
    ctx.fill()
    ellipse(ctx, 6, -4, 2.6, 3.6)
    ctx.fill()
    # open smile
    ctx.move_to(-9, 3)
    ctx.curve_to(-6, 13, 6, 13, 9, 3)
    ctx.close_path()
    src(ctx, "#C62828")
    ctx.fill_preserve()
    src(ctx, OUTLINE)
    ctx.set_line_width(1.8)
    ctx.stroke()


def pencil(ctx, hot, length=62, thick=13):
    """A pencil along +x with the point at the left end (x = -length/2)."""
    L, t = length, thick
    x0 = -L / 2
    tip = 15
    ctx.save()

    def body(c):
        c.rectangle(x0 + tip, -t / 2, L - tip - 10, t)

    def wood(c):
        polygon(c, [(x0, 0), (x0 + tip, -t / 2), (x0 + tip, t / 2)])

    def rubber(c):
        round_rect(c, L / 2 - 11, -t / 2, 11, t, 4)

    figure(ctx, rubber, "#F48FB1", shade="#C2185B", light=WHITE, gloss=0.5, lw=2)
    ctx.rectangle(L / 2 - 14, -t / 2, 5, t)
    src(ctx, "#B0BEC5")
    ctx.fill_preserve()
    src(ctx, OUTLINE)
    ctx.set_line_width(2)
    ctx.stroke()
    figure(ctx, wood, PENCIL_WOOD, shade="#C9A46A", lw=2)
    polygon(ctx, [(x0, 0), (x0 + 6, -t * 0.2), (x0 + 6, t * 0.2)])
    src(ctx, PENCIL_LEAD)
    ctx.fill()
    figure(ctx, body, "#FFC629" if hot else PENCIL_BODY, shade="#E65100", light=WHITE,
           gloss=0.0, lw=2, shade_amount=0.6)
    # facet stripes instead of a round gloss: a pencil is a prism
    ctx.rectangle(x0 + tip + 1, -t / 2 + 1.5, L - tip - 12, t * 0.22)
    src(ctx, WHITE, 0.55)
    ctx.fill()
    ctx.rectangle(x0 + tip + 1, t / 2 - 1 - t * 0.22, L - tip - 12, t * 0.22)
    src(ctx, "#E08E00", 0.9)
    ctx.fill()
    ctx.rectangle(x0 + tip, -t / 2, L - tip - 10, t)
    src(ctx, OUTLINE)
    ctx.set_line_width(2)
    ctx.stroke()
    ctx.restore()


def draw_pencil_icon(ctx, hot):
    ctx.save()
    ctx.rotate(-math.atan2(30, 56))  # lower-left to upper-right diagonal
    pencil(ctx, hot, length=60, thick=14)
    ctx.restore()


ICONS = {
    "pointer": (draw_bolt, bolt_path),
    "media": (bubbles, None),
    "emoticons": (face, None),
    "drawing": (draw_pencil_icon, None),
}


def halo(ctx, key):
    x, y, w, h = SPOTS[key]
    cx, cy = x + w / 2, y + h / 2
    rx, ry = w / 2 + 3, h / 2 + 4
    if y == 0:  # keep the halo inside the picture: no cut edge at the top
        cy, ry = h / 2 + 1, h / 2 + 1
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    g = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
    g.add_color_stop_rgba(0.0, *rgb("#FFFDE7", 1.0))
    g.add_color_stop_rgba(0.5, *rgb(HALO, 0.95))
    g.add_color_stop_rgba(0.78, *rgb("#FF9800", 0.75))
    g.add_color_stop_rgba(1.0, *rgb("#FF9800", 0.0))
    ctx.set_source(g)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()


def draw_icon(ctx, key, hot):
    x, y, w, h = SPOTS[key]
    fn, _ = ICONS[key]
    # icons are designed for a box of 51 x 34 (pencil 61 x 38): scale to fit
    ctx.save()
    ctx.translate(x + w / 2, y + h / 2)
    s = HIGH_SCALE[key] if hot else NORMAL_SCALE
    ctx.scale(s, s)
    fn(ctx, hot)
    ctx.restore()


def expanded(hot=None):
    surface, ctx = canvas(162, 154)
    if hot:
        halo(ctx, hot)
    ctx.save()
    ctx.translate(-1, -1)  # same screen place as the collapsed apple
    draw_apple(ctx)
    ctx.restore()
    for key in SPOTS:
        if key != hot:
            draw_icon(ctx, key, False)
    if hot:
        draw_icon(ctx, hot, True)
    return surface


def main():
    surface, ctx = canvas(80, 104)
    draw_apple(ctx)
    save(surface, "launcher/collapsed.png")
    save(expanded(), "launcher/expanded.png")
    for key in SPOTS:
        save(expanded(key), "launcher/expanded-%s.png" % key)


if __name__ == "__main__":
    main()
