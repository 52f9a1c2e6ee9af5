"""The countdown clock's leaf: 24-bit on pure black, which is cut away.
The program writes the time in yellow over the middle, so the middle stays
a calm mid-green and the midrib fades out under the digits."""
import math
from kit import *

W, H = 277, 130
TEXT_AREA = (55, 30, 220, 95)


def leaf(ctx):
    ctx.move_to(24, 66)  # stem end of the blade
    ctx.curve_to(40, 16, 120, 2, 190, 10)
    ctx.curve_to(230, 15, 258, 36, 272, 58)  # tip
    ctx.curve_to(250, 95, 205, 124, 140, 125)
    ctx.curve_to(80, 126, 34, 108, 24, 66)
    ctx.close_path()


def stem(ctx):
    ctx.move_to(4, 86)
    ctx.curve_to(10, 80, 16, 72, 28, 64)
    ctx.line_to(31, 70)
    ctx.curve_to(20, 77, 14, 84, 9, 92)
    ctx.close_path()


def main():
    surface, ctx = canvas(W, H)
    figure(ctx, stem, "#6B8E23", shade=GREEN_SHADE, lw=2)
    ctx.new_path()
    leaf(ctx)
    src(ctx, GREEN)
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    # shade along the lower-right rim only
    g = cairo.RadialGradient(128, 52, 95, 128, 52, 175)
    g.add_color_stop_rgba(0, *rgb(GREEN_SHADE, 0))
    g.add_color_stop_rgba(1, *rgb(GREEN_SHADE, 1))
    ctx.set_source(g)
    ctx.paint()
    # gloss along the upper-left edge, above the digits
    ctx.save()
    ctx.translate(88, 22)
    ctx.rotate(-0.18)
    ctx.scale(58, 11)
    g = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
    g.add_color_stop_rgba(0, *rgb(GREEN_LIGHT, 0.95))
    g.add_color_stop_rgba(0.6, *rgb(GREEN_LIGHT, 0.7))
    g.add_color_stop_rgba(1, *rgb(GREEN_LIGHT, 0))
    ctx.set_source(g)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()
    # midrib from stem to tip, faded where the digits stand
    ctx.move_to(24, 66)
    ctx.curve_to(90, 66, 190, 62, 272, 58)
    g = cairo.LinearGradient(24, 0, 272, 0)
    x0, _, x1, _ = TEXT_AREA
    g.add_color_stop_rgba(0, *rgb(GREEN_SHADE, 1))
    g.add_color_stop_rgba((x0 - 24) / 248, *rgb(GREEN_SHADE, 0.9))
    g.add_color_stop_rgba((x0 + 15 - 24) / 248, *rgb(GREEN_SHADE, 0.15))
    g.add_color_stop_rgba((x1 - 15 - 24) / 248, *rgb(GREEN_SHADE, 0.15))
    g.add_color_stop_rgba((x1 - 24) / 248, *rgb(GREEN_SHADE, 0.9))
    g.add_color_stop_rgba(1, *rgb(GREEN_SHADE, 1))
    ctx.set_source(g)
    ctx.set_line_width(3)
    ctx.stroke()
    # side veins only near the rims, outside the digits
    for x in (45, 232, 252):
        for sign in (-1, 1):
            ctx.move_to(x, 64 - (x - 24) * 0.03)
            ctx.line_to(x + 16, 64 - (x - 24) * 0.03 + sign * 20)
    for x in (70, 110, 150, 190):
        ctx.move_to(x, 104)
        ctx.line_to(x + 18, 118)
        ctx.move_to(x, 22 if x > 100 else 26)
        ctx.line_to(x + 18, 10 if x > 100 else 16)
    src(ctx, GREEN_SHADE, 0.7)
    ctx.set_line_width(2)
    ctx.stroke()
    ctx.restore()
    ctx.new_path()
    leaf(ctx)
    src(ctx, OUTLINE)
    ctx.set_line_width(2.5)
    ctx.stroke()
    out = on_key(surface, "#000000", OUTLINE)
    out.flush()
    out.write_to_png(out_path("countdown/leaf.png"))


if __name__ == "__main__":
    main()
