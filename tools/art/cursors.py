"""Drawing-tool cursors: 32 x 32, black and white only, the rest transparent.
Each is drawn as a white figure with a black core so it shows on any picture."""
import math
from kit import *

HOTSPOTS = {"cross": (16, 16), "pen": (12, 24), "xp": (10, 9), "fangda": (10, 9)}
BLACK = "#000000"


def crisp():
    surface, ctx = canvas(32, 32)
    ctx.set_antialias(cairo.ANTIALIAS_NONE)
    return surface, ctx


def stroke_twice(ctx, path, core):
    """White border 1 px each side of a black line `core` px wide."""
    for colour, lw in ((WHITE, core + 2), (BLACK, core)):
        ctx.new_path()
        path(ctx)
        src(ctx, colour)
        ctx.set_line_width(lw)
        ctx.stroke()


def cross():
    surface, ctx = crisp()
    # pixel rectangles, so the arms sit exactly on row/column 16
    arms = [(1, 15, 11, 3), (20, 15, 11, 3), (15, 1, 3, 11), (15, 20, 3, 11)]
    for grow, colour in ((1, WHITE), (0, BLACK)):
        for x, y, w, h in arms:
            ctx.rectangle(x - grow, y - grow, w + 2 * grow, h + 2 * grow)
        src(ctx, colour)
        ctx.fill()
    # centre dot marks the exact spot without hiding what lies under it
    ctx.rectangle(15, 15, 3, 3)
    src(ctx, WHITE)
    ctx.fill()
    ctx.rectangle(16, 16, 1, 1)
    src(ctx, BLACK)
    ctx.fill()
    return surface


def pen():
    surface, ctx = crisp()
    ctx.save()
    ctx.translate(12.5, 24.5)
    ctx.rotate(-math.pi / 4)
    L, t = 24, 8

    def outline(c):
        c.move_to(0, 0)
        c.line_to(7, -t / 2)
        c.line_to(L, -t / 2)
        c.line_to(L, t / 2)
        c.line_to(7, t / 2)
        c.close_path()

    ctx.new_path()
    outline(ctx)
    src(ctx, WHITE)
    ctx.fill_preserve()
    ctx.set_line_width(3.4)
    ctx.stroke()  # white border around the whole pencil
    ctx.new_path()
    outline(ctx)
    src(ctx, BLACK)
    ctx.set_line_width(1.2)
    ctx.stroke()
    polygon(ctx, [(0, 0), (3.5, -2), (3.5, 2)])  # the lead
    ctx.fill()
    ctx.move_to(7, -t / 2)
    ctx.line_to(7, t / 2)
    ctx.move_to(L - 5, -t / 2)
    ctx.line_to(L - 5, t / 2)
    ctx.set_line_width(1.2)
    ctx.stroke()
    ctx.restore()
    ctx.rectangle(12, 24, 1, 1)  # the point itself
    ctx.fill()
    return surface


def ring():
    surface, ctx = crisp()
    # a ring about 28 px across; the hot spot lies inside it
    stroke_twice(ctx, lambda c: c.arc(16, 16, 13, 0, 2 * math.pi), 2)
    return surface


def fangda():
    surface, ctx = crisp()
    cx, cy, r = 10, 9, 7.5
    stroke_twice(ctx, lambda c: (c.move_to(cx + 7, cy + 7), c.line_to(28, 28)), 4)
    stroke_twice(ctx, lambda c: c.arc(cx + 0.5, cy + 0.5, r, 0, 2 * math.pi), 2)
    # the lens centre is the hot spot: mark it with a black dot in a white field
    ctx.rectangle(cx - 1, cy - 1, 3, 3)
    src(ctx, WHITE)
    ctx.fill()
    ctx.rectangle(cx, cy, 1, 1)
    src(ctx, BLACK)
    ctx.fill()
    return surface


def main():
    for name, draw in (("cross", cross), ("pen", pen), ("xp", ring), ("fangda", fangda)):
        save(two_colour(draw()), "cursors/%s.png" % name)
    with open(out_path("cursors/hotspots.txt"), "w") as f:
        for name, (x, y) in HOTSPOTS.items():
            f.write("%s %d %d\n" % (name, x, y))


if __name__ == "__main__":
    main()
