"""Pointer settings dialog and drawing toolbar: shaped backgrounds (cut away
along a magenta key colour), close buttons and the eight tool icons."""
import math
from kit import *
from launcher import pencil



def keyed_panel(w, h, draw, edge):
    surface, ctx = canvas(w, h)
    draw(ctx)
    return on_key(surface, KEY, edge)


# ------------------------------------------------------------ settings dialog

def pointer_settings_background():
    w, h = 175, 200

    def draw(ctx):
        round_rect(ctx, 0, 0, w, h, 18)
        src(ctx, OUTLINE)
        ctx.fill()
        # blue frame with the house light: lighter top-left, darker bottom-right
        round_rect(ctx, 2, 2, w - 4, h - 4, 16)
        g = cairo.LinearGradient(0, 0, w, h)
        g.add_color_stop_rgb(0, *rgb(BLUE_LIGHT)[:3])
        g.add_color_stop_rgb(0.35, *rgb(BLUE)[:3])
        g.add_color_stop_rgb(1, *rgb(BLUE_SHADE)[:3])
        ctx.set_source(g)
        ctx.fill()
        round_rect(ctx, 5, 5, w - 10, h - 10, 13)
        src(ctx, WHITE, 0.35)
        ctx.set_line_width(1.5)
        ctx.stroke()
        # beige working area
        round_rect(ctx, 10, 10, w - 20, h - 20, 9)
        src(ctx, OUTLINE)
        ctx.fill()
        round_rect(ctx, 11.5, 11.5, w - 23, h - 23, 8)
        src(ctx, PAPER)
        ctx.fill()
        # header strip behind the close button, with a small red arrow as emblem
        ctx.save()
        round_rect(ctx, 11.5, 11.5, w - 23, h - 23, 8)
        ctx.clip()
        ctx.rectangle(11, 11, w - 22, 22)
        src(ctx, "#FBE3B8")
        ctx.fill()
        ctx.rectangle(11, 33, w - 22, 1.5)
        src(ctx, "#E8C98F")
        ctx.fill()
        ctx.restore()
        ctx.save()
        ctx.translate(22, 22)
        ctx.rotate(math.pi / 4)

        def arrow(c):
            polygon(c, [(-9, 0), (-1, -7), (-1, -3), (9, -3), (9, 3), (-1, 3), (-1, 7)])

        figure(ctx, arrow, RED, shade=RED_SHADE, light=WHITE, gloss=0.5, lw=1.5)
        ctx.restore()

    save(keyed_panel(w, h, draw, OUTLINE), "pointer-settings/background.png")


def cross(ctx, cx, cy, size, colour, light, bar):
    def shape(c):
        c.save()
        c.translate(cx, cy)
        c.rotate(math.pi / 4)
        s, b = size / 2, bar / 2
        polygon(c, [(-s, -b), (-b, -b), (-b, -s), (b, -s), (b, -b), (s, -b),
                    (s, b), (b, b), (b, s), (-b, s), (-b, b), (-s, b)])
        c.restore()

    figure(ctx, shape, colour, shade=RED_SHADE, light=light, gloss=0.7, lw=2,
           gloss_box=(cx - size * 0.4, cy - size * 0.4, size * 0.35, size * 0.35))


def close_buttons(folder, w, h):
    for name, colour in (("close", RED), ("close_down", "#FF8A80")):
        surface, ctx = canvas(w, h)
        size = min(w, h) - 1
        cross(ctx, w / 2, h / 2, size * 1.2, colour, WHITE, size * 0.36)
        save(surface, "%s/%s.png" % (folder, name))


# ------------------------------------------------------------ drawing toolbar

def toolbar_background():
    w, h = 148, 220

    def draw(ctx):
        round_rect(ctx, 0, 0, w, h, 8)
        src(ctx, OUTLINE)
        ctx.fill()
        round_rect(ctx, 1.5, 1.5, w - 3, h - 3, 7)
        src(ctx, TOOL_FRAME)
        ctx.fill()
        round_rect(ctx, 5, 5, w - 10, h - 10, 4)
        g = cairo.LinearGradient(0, 0, w, h)
        g.add_color_stop_rgb(0, *rgb("#E6E9EE")[:3])
        g.add_color_stop_rgb(0.5, *rgb(TOOL_PANEL)[:3])
        g.add_color_stop_rgb(1, *rgb("#C9CED6")[:3])
        ctx.set_source(g)
        ctx.fill()
        # the tool area: a lighter inset well
        round_rect(ctx, 10, 7, 105, 130, 5)
        src(ctx, "#AEB6C1")
        ctx.fill()
        round_rect(ctx, 11, 8, 103, 128, 4)
        src(ctx, "#F4F6F8")
        ctx.fill()
        # divider between tools and settings
        ctx.rectangle(10, 138, 105, 1)
        src(ctx, "#AEB6C1")
        ctx.fill()
        # corner marks: blue top-left and bottom-right, orange the other two
        t, n = 4, 18
        for (x, y, sx, sy, col) in ((0, 0, 1, 1, BLUE), (w, 0, -1, 1, ORANGE),
                                    (0, h, 1, -1, ORANGE), (w, h, -1, -1, BLUE)):
            ctx.save()
            ctx.translate(x, y)
            ctx.scale(sx, sy)
            ctx.move_to(1.5 + 6, 1.5)
            ctx.line_to(n + 4, 1.5)
            ctx.line_to(n + 4, 1.5 + t)
            ctx.line_to(1.5 + t, 1.5 + t)
            ctx.line_to(1.5 + t, n + 4)
            ctx.line_to(1.5, n + 4)
            ctx.line_to(1.5, 1.5 + 6)
            ctx.arc(1.5 + 6, 1.5 + 6, 6, math.pi, 1.5 * math.pi)
            ctx.close_path()
            src(ctx, col)
            ctx.fill()
            ctx.restore()

    save(keyed_panel(w, h, draw, OUTLINE), "toolbar/background.png")


def icon_pen(ctx, w, h):
    ctx.translate(w / 2, h / 2)
    ctx.rotate(math.atan2(-h, w) * 0.98 + math.pi)  # point to the lower left
    ctx.rotate(math.pi)
    pencil(ctx, False, length=math.hypot(w, h) - 6, thick=9)


def icon_line(ctx, w, h):
    # two bars of different widths; a box too low for two keeps the wider one
    bars = ((h * 0.25, 3), (h * 0.7, 4)) if h >= 8 else ((h / 2, max(1.5, h - 2.5)),)
    for y, lw in bars:
        ctx.move_to(3, y)
        ctx.line_to(w - 3, y)
        ctx.set_line_width(lw + 2)
        src(ctx, OUTLINE)
        ctx.stroke()
        ctx.move_to(3, y)
        ctx.line_to(w - 3, y)
        ctx.set_line_width(lw - 0.5)
        src(ctx, BLUE)
        ctx.stroke()


def icon_ring(ctx, w, h):
    def ring(c):
        ellipse(c, w / 2, h / 2, w / 2 - 2, h / 2 - 2)
        ellipse(c, w / 2, h / 2, w / 2 - 8, h / 2 - 8)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    figure(ctx, ring, BLUE, shade=BLUE_SHADE, light=WHITE, gloss=0.6, lw=2,
           gloss_box=(3, 4, 10, 12))


def icon_a(ctx, w, h):
    ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(40)
    xb, yb, tw, th, _, _ = ctx.text_extents("A")
    sx, sy = (w - 4) / tw, (h - 4) / th

    def letter(c):
        c.save()
        c.translate(2, 2)
        c.scale(sx, sy)
        c.move_to(-xb, -yb)
        c.text_path("A")
        c.restore()

    figure(ctx, letter, GREEN, shade=GREEN_SHADE, light=GREEN_LIGHT, gloss=0.8, lw=2)


def icon_hexagon(ctx, w, h):
    cx, cy, r = w / 2, h / 2, min(w / 2, h / 2) - 1.5
    pts = [(cx + (w / 2 - 2) * math.cos(a), cy + (h / 2 - 2) * math.sin(a))
           for a in [math.pi / 2 + k * math.pi / 3 for k in range(6)]]
    figure(ctx, lambda c: polygon(c, pts), GREEN, shade=GREEN_SHADE, light=GREEN_LIGHT,
           gloss=0.8, lw=2)


def icon_square(ctx, w, h):
    def frame(c):
        c.rectangle(2, 2, w - 4, h - 4)
        hole = max(4, min(w, h) * 0.3)
        c.rectangle(hole, hole, w - 2 * hole, h - 2 * hole)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    figure(ctx, frame, ORANGE, shade="#E65100", light=WHITE, gloss=0.5, lw=2)


def icon_eraser(ctx, w, h):
    ctx.translate(w / 2, h / 2)
    s = min(w / 30, h / 33, 1)
    ctx.scale(s, s)
    ctx.rotate(-0.75)

    def block(c):
        round_rect(c, -17, -8, 34, 16, 3)

    def sleeve(c):
        round_rect(c, -2, -8, 19, 16, 3)

    figure(ctx, block, "#F48FB1", shade="#C2185B", light=WHITE, gloss=0.6, lw=2)
    figure(ctx, sleeve, BLUE, shade=BLUE_SHADE, light=WHITE, gloss=0.5, lw=2)


def magnifier(ctx, cx, cy, r, handle_len, ring_w, lw=2, angle=math.pi / 4):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)

    def handle(c):
        round_rect(c, r - 1, -ring_w, handle_len, ring_w * 2, ring_w)

    figure(ctx, handle, "#6D4C41", shade="#3E2723", light=WHITE, gloss=0.5, lw=lw)
    ctx.restore()
    # glass with a glint
    ctx.arc(cx, cy, r - ring_w / 2, 0, 2 * math.pi)
    src(ctx, "#BBDEFB")
    ctx.fill()
    ctx.arc(cx - r * 0.3, cy - r * 0.3, r * 0.28, 0, 2 * math.pi)
    src(ctx, WHITE, 0.9)
    ctx.fill()

    def ring(c):
        c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        c.arc(cx, cy, r, 0, 2 * math.pi)
        c.new_sub_path()
        c.arc(cx, cy, r - ring_w, 0, 2 * math.pi)

    figure(ctx, ring, BLUE, shade=BLUE_SHADE, light=WHITE, gloss=0.6, lw=lw)


def icon_magnifier(ctx, w, h):
    # the icon is tall: the handle runs steeply down to the lower right
    s = min(w / 30, h / 38, 1)
    ctx.translate((w - 30 * s) / 2, (h - 38 * s) / 2)
    ctx.scale(s, s)
    magnifier(ctx, 13, 13, 11, 17, 4, angle=math.radians(58))


# The chosen tool stands on a warm plate in a thick red frame: a tick of a few
# pixels vanishes on a projector, a whole plate does not.
PLATE, PLATE_FRAME, FRAME_WIDTH = "#FFD54F", RED, 3


ICONS = {
    "pen": ((27, 33), icon_pen),
    "line": ((32, 10), icon_line),
    "ellipse": ((30, 37), icon_ring),
    "text": ((30, 35), icon_a),
    "polygon": ((30, 39), icon_hexagon),
    "rectangle": ((25, 24), icon_square),
    "eraser": ((30, 33), icon_eraser),
    "magnifier": ((30, 38), icon_magnifier),
}

# Where the buttons stand in the toolbar's tool well (103 x 128): a few of
# them reach past its edge, so their art is drawn inside the part that shows.
TOOL_WELL, WELL_MARGIN = (103, 128), 2
TOOL_PLACES = {"pen": (6, 10), "line": (37, 23), "ellipse": (73, 10), "text": (76, 50),
               "polygon": (41, 45), "rectangle": (7, 54), "eraser": (8, 92), "magnifier": (61, 92)}


def art_box(name, w, h):
    """The part of a button's picture that lies inside the tool well."""
    x, y = TOOL_PLACES[name]
    left, top = max(0, WELL_MARGIN - x), max(0, WELL_MARGIN - y)
    right = min(w, TOOL_WELL[0] - WELL_MARGIN - x)
    bottom = min(h, TOOL_WELL[1] - WELL_MARGIN - y)
    return left, top, right - left, bottom - top


def plate(ctx, w, h):
    inset = FRAME_WIDTH / 2
    round_rect(ctx, inset, inset, w - 2 * inset, h - 2 * inset, 4)
    src(ctx, PLATE)
    ctx.fill_preserve()
    ctx.set_line_width(FRAME_WIDTH)
    src(ctx, PLATE_FRAME)
    ctx.stroke()


def tool_icon(name, selected):
    (w, h), draw = ICONS[name]
    surface, ctx = canvas(w, h)
    x, y, bw, bh = art_box(name, w, h)
    ctx.translate(x, y)
    if selected:
        plate(ctx, bw, bh)
        inner = FRAME_WIDTH if bh > 12 else FRAME_WIDTH - 1
        ctx.translate(inner, inner)
        bw, bh = bw - 2 * inner, bh - 2 * inner
    draw(ctx, bw, bh)
    return surface


def tool_icons():
    for name in ICONS:
        for selected in (False, True):
            save(tool_icon(name, selected), "toolbar/%s%s.png" % (name, "_selected" if selected else ""))


def main():
    pointer_settings_background()
    close_buttons("pointer-settings", 18, 20)
    toolbar_background()
    close_buttons("toolbar", 23, 31)
    tool_icons()


if __name__ == "__main__":
    main()
