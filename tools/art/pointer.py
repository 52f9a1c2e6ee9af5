"""Teaching pointer pictures. Each points to its top left corner: the two top
rows and two left columns stay empty and the pointing end starts right after
them, so the picture's pointing end sits just below-right of the mouse."""
import math
from kit import *

MARGIN = 2


def keep_margin(surface):
    ctx = cairo.Context(surface)
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    ctx.rectangle(0, 0, surface.get_width() / SCALE, MARGIN)
    ctx.rectangle(0, 0, MARGIN, surface.get_height())
    ctx.fill()


def along(ctx, start, end):
    """Local frame: origin at `start`, +x toward `end`; returns the length."""
    dx, dy = end[0] - start[0], end[1] - start[1]
    ctx.translate(*start)
    ctx.rotate(math.atan2(dy, dx))
    return math.hypot(dx, dy)


# ------------------------------------------------------------ bamboo stick

def bamboo():
    w, h = 135, 632
    surface, ctx = canvas(w, h)
    # End face from about (3, 5) to (17, 2): 15 px wide next to the corner.
    start, end = (10.5, 4.5), (117, 620)
    ctx.save()
    L = along(ctx, start, end)
    joints = [70 + i * 112 for i in range(5)]

    def half(x):  # the stick thickens slightly toward the handle
        return 7.5 + 3.5 * x / L

    def stick(c):
        c.move_to(0, -half(0))
        c.line_to(L - 6, -half(L))
        c.curve_to(L + 1, -half(L), L + 1, half(L), L - 6, half(L))
        c.line_to(0, half(0))
        c.curve_to(-1.5, 3, -1.5, -3, 0, -half(0))
        c.close_path()

    ctx.new_path()
    stick(ctx)
    src(ctx, BAMBOO)
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    # light stripe on the lit side, shade on the other, along the whole stick
    g = cairo.LinearGradient(0, 12, 0, -12)  # local +y faces the light
    g.add_color_stop_rgba(0.0, *rgb(BAMBOO_LIGHT, 0.0))
    g.add_color_stop_rgba(0.22, *rgb(BAMBOO_LIGHT, 0.95))
    g.add_color_stop_rgba(0.42, *rgb(BAMBOO_LIGHT, 0.0))
    g.add_color_stop_rgba(0.62, *rgb(BAMBOO_JOINT, 0.0))
    g.add_color_stop_rgba(1.0, *rgb(BAMBOO_JOINT, 0.95))
    ctx.set_source(g)
    ctx.paint()
    # joints: a dark band with a light ridge just above it
    for j in joints:
        hh = half(j) + 2
        ctx.rectangle(j - 2.5, -hh, 5, 2 * hh)
        src(ctx, BAMBOO_JOINT)
        ctx.fill()
        ctx.rectangle(j + 2.5, -hh, 3, 2 * hh)
        src(ctx, BAMBOO_LIGHT, 0.8)
        ctx.fill()
    ctx.restore()
    ctx.new_path()
    stick(ctx)
    src(ctx, OUTLINE)
    ctx.set_line_width(2)
    ctx.stroke()
    for j in joints:  # the node bulges a little past the outline
        hh = half(j) + 1.5
        round_rect(ctx, j - 3, -hh, 6, 2 * hh, 2.5)
        src(ctx, BAMBOO_JOINT)
        ctx.fill_preserve()
        src(ctx, OUTLINE)
        ctx.set_line_width(2)
        ctx.stroke()
    ctx.restore()
    keep_margin(surface)
    save(surface, "pointer/bamboo.png")


# ------------------------------------------------------------ pencil

def pencil_pointer():
    w, h = 135, 442
    surface, ctx = canvas(w, h)
    start, end = (5, 4), (118, 426)
    ctx.save()
    L = along(ctx, start, end)
    t = 30          # body thickness
    cone = 46       # sharpened wood
    lead = 14
    ferrule, rubber = 20, 26
    body_end = L - ferrule - rubber

    def wood(c):
        c.move_to(0.5, -1.2)
        c.line_to(cone, -t / 2)
        c.line_to(cone, t / 2)
        c.line_to(0.5, 1.2)
        c.curve_to(-1, 0.8, -1, -0.8, 0.5, -1.2)
        c.close_path()

    def body(c):
        c.rectangle(cone, -t / 2, body_end - cone, t)

    def band(c):
        c.rectangle(body_end, -t / 2 - 1, ferrule, t + 2)

    def eraser(c):
        c.move_to(body_end + ferrule, -t / 2)
        c.line_to(L - 8, -t / 2)
        c.curve_to(L + 1, -t / 2, L + 1, t / 2, L - 8, t / 2)
        c.line_to(body_end + ferrule, t / 2)
        c.close_path()

    figure(ctx, eraser, "#F48FB1", shade="#C2185B", light=WHITE, gloss=0.6, lw=2)
    # wood cone with scalloped edge, lead at its tip
    figure(ctx, wood, PENCIL_WOOD, shade="#C9A46A", light=WHITE, gloss=0.5, lw=0)
    ctx.save()
    ctx.new_path()
    wood(ctx)
    ctx.clip()
    polygon(ctx, [(-2, -6), (lead, -t / 2 * lead / cone - 1.5), (lead + 1, 0),
                  (lead, t / 2 * lead / cone + 1.5), (-2, 6)])
    src(ctx, PENCIL_LEAD)
    ctx.fill()
    ctx.restore()
    ctx.new_path()
    wood(ctx)
    src(ctx, OUTLINE)
    ctx.set_line_width(2)
    ctx.stroke()
    # yellow hexagonal body: three facets
    ctx.save()
    ctx.new_path()
    body(ctx)
    ctx.clip()
    # local +y is the side toward the light (left on screen)
    for y0, y1, col in ((t / 6, t / 2, "#FFD54F"), (-t / 6, t / 6, PENCIL_BODY),
                        (-t / 2, -t / 6, PENCIL_SHADE)):
        ctx.rectangle(cone - 1, y0, body_end - cone + 2, y1 - y0)
        src(ctx, col)
        ctx.fill()
    ctx.rectangle(cone + 6, t / 2 - 6.5, body_end - cone - 30, 3.5)
    src(ctx, WHITE, 0.7)
    ctx.fill()
    # scalloped edge where the wood was sharpened
    src(ctx, PENCIL_WOOD)
    for k in (-1, 0, 1):
        ctx.arc(cone - 2, k * t / 3, t / 6 + 0.5, -math.pi / 2, math.pi / 2)
        ctx.fill()
    ctx.restore()
    ctx.new_path()
    body(ctx)
    src(ctx, OUTLINE)
    ctx.set_line_width(2)
    ctx.stroke()
    for k in (-1, 1):
        stroke_line(ctx, [(cone + 8, k * t / 6), (body_end, k * t / 6)], "#C77700", 1.5)
    figure(ctx, band, "#B0BEC5", shade="#607D8B", light=WHITE, gloss=0.8, lw=2)
    for x in (body_end + 6, body_end + 14):
        stroke_line(ctx, [(x, -t / 2), (x, t / 2)], "#78909C", 2)
    ctx.restore()
    keep_margin(surface)
    save(surface, "pointer/pencil.png")


# ------------------------------------------------------------ big arrow

def arrow():
    surface, ctx = canvas(132, 132)
    ctx.save()
    along(ctx, (3.5, 3.5), (128, 128))

    def shape(c):
        c.move_to(0, 0)
        c.line_to(66, -38)
        c.line_to(58, -15)
        c.line_to(148, -15)
        c.curve_to(156, -15, 156, 15, 148, 15)
        c.line_to(58, 15)
        c.line_to(66, 38)
        c.close_path()

    figure(ctx, shape, RED, shade=RED_SHADE, light="#FFCDD2", gloss=0.0, lw=2.5)
    # gloss as a light band along the lit edge of the shaft and head
    ctx.save()
    ctx.new_path()
    shape(ctx)
    ctx.clip()
    polygon(ctx, [(10, -3), (58, -31), (54, -22), (50, -9), (144, -9), (144, -4), (14, -1)])
    src(ctx, RED_LIGHT, 0.75)
    ctx.fill()
    ctx.restore()
    ctx.new_path()
    shape(ctx)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    src(ctx, OUTLINE)
    ctx.set_line_width(2.5)
    ctx.stroke()
    ctx.restore()
    keep_margin(surface)
    save(surface, "pointer/big-arrow.png")


# ------------------------------------------------------------ hands

def rod_pointer():
    surface, ctx = canvas(132, 132)
    ctx.save()
    along(ctx, (3.5, 3.5), (128, 128))

    def rod(c):
        c.move_to(4, -4.5)
        c.line_to(140, -6)
        c.line_to(140, 6)
        c.line_to(4, 4.5)
        c.curve_to(-1.5, 4.5, -1.5, -4.5, 4, -4.5)
        c.close_path()

    figure(ctx, rod, BLUE, shade=BLUE_SHADE, light=WHITE, gloss=0.0, lw=2)
    stroke_line(ctx, [(8, -2), (85, -2.5)], BLUE_LIGHT, 2.5)

    def cuff(c):
        round_rect(c, 124, -20, 22, 44, 6)

    def hand(c):
        round_rect(c, 88, -19, 42, 42, 13)

    figure(ctx, cuff, BLUE, shade=BLUE_SHADE, light=WHITE, gloss=0.5, lw=2)
    figure(ctx, hand, SKIN, shade=SKIN_SHADE, light=WHITE, gloss=0.5, lw=2)
    # four fingers wrapped round the rod, seen from the back
    for x in (98.5, 109, 119.5):
        stroke_line(ctx, [(x, -6), (x, 19)], SKIN_SHADE, 2.4)

    def thumb(c):  # laid along the rod toward its end
        round_rect(c, 78, -13, 34, 14, 7)

    figure(ctx, thumb, SKIN, shade=SKIN_SHADE, light=WHITE, gloss=0.6, lw=2)
    ctx.restore()
    keep_margin(surface)
    save(surface, "pointer/ruler.png")


def finger_pointer():
    surface, ctx = canvas(132, 132)
    ctx.save()
    along(ctx, (3.5, 3.5), (128, 128))

    def finger(c):
        c.move_to(9, -9)
        c.line_to(80, -10)
        c.line_to(80, 10)
        c.line_to(9, 9)
        c.curve_to(-3, 9, -3, -9, 9, -9)
        c.close_path()

    def palm(c):
        round_rect(c, 62, -13, 56, 50, 17)

    def cuff(c):
        round_rect(c, 112, -16, 22, 54, 6)

    figure(ctx, cuff, BLUE, shade=BLUE_SHADE, light=WHITE, gloss=0.5, lw=2)
    figure(ctx, palm, SKIN, shade=SKIN_SHADE, light=WHITE, gloss=0.45, lw=2)
    # middle, ring and little finger curled under the pointing one
    for i, y in enumerate((9, 18.5, 28)):
        def curl(c, y=y, i=i):
            round_rect(c, 54 + 3 * i, y, 26, 11, 5.5)
        figure(ctx, curl, SKIN, shade=SKIN_SHADE, gloss=0, lw=2)
    figure(ctx, finger, SKIN, shade=SKIN_SHADE, light=WHITE, gloss=0.6, lw=2,
           gloss_box=(6, -8, 50, 8))
    round_rect(ctx, 4, -6, 13, 12, 5)  # nail
    src(ctx, "#FCE4D6")
    ctx.fill_preserve()
    src(ctx, SKIN_SHADE)
    ctx.set_line_width(1.5)
    ctx.stroke()
    stroke_line(ctx, [(40, -5), (40, 5)], SKIN_SHADE, 2)
    ctx.restore()
    keep_margin(surface)
    save(surface, "pointer/finger.png")


def main():
    bamboo()
    pencil_pointer()
    arrow()
    rod_pointer()
    finger_pointer()


if __name__ == "__main__":
    main()
