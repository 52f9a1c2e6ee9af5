"""The application icon for desktop menus and software centres: the launcher's
apple alone, centred on a square, as PNGs of the usual theme sizes and as SVG.

The outline grows with the apple so that every size looks like the launcher
on the screen (2 px at the launcher's own size), but never drops below one
pixel, so even the 16 px icon keeps its dark edge on a dark panel."""
import os
import cairo
from kit import canvas
from launcher import draw_apple

SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
OUT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "packaging", "icons"))

# The apple with stem and leaf, in the launcher picture's coordinates, plus
# room for its outline.
APPLE_BOX = (0.0, 1.0, 80.0, 102.5)   # left, top, right, bottom
MARGIN = 0.03                          # of the icon's side, on top and bottom


def place_apple(ctx, side):
    left, top, right, bottom = APPLE_BOX
    scale = side * (1 - 2 * MARGIN) / (bottom - top)
    ctx.translate(side / 2 - scale * (left + right) / 2, side * MARGIN - scale * top)
    ctx.scale(scale, scale)
    draw_apple(ctx, lw=max(1.0, 2 * scale))


def png(side):
    surface, ctx = canvas(side, side)
    place_apple(ctx, side)
    surface.flush()
    surface.write_to_png(os.path.join(OUT, "ketang-%d.png" % side))


def svg(side=256):
    path = os.path.join(OUT, "ketang.svg")
    surface = cairo.SVGSurface(path, side, side)
    surface.restrict_to_version(cairo.SVG_VERSION_1_1)
    surface.set_document_unit(cairo.SVG_UNIT_PX)
    ctx = cairo.Context(surface)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    place_apple(ctx, side)
    surface.finish()


def main():
    os.makedirs(OUT, exist_ok=True)
    for side in SIZES:
        png(side)
    svg()


if __name__ == "__main__":
    main()
