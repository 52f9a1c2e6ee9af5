"""Glyphs for the name-list editor's buttons."""
import math
from kit import *
from launcher import pencil
from dialogs import cross

FACE_BG = "#F0F0F0"  # button face behind the 24-bit glyphs


def note_add():
    surface, ctx = canvas(32, 32)

    def pad(c):
        round_rect(c, 2, 4, 21, 26, 2.5)

    figure(ctx, pad, PAPER, shade="#E0C9A0", light=WHITE, gloss=0.6, lw=2)
    ctx.rectangle(2, 4, 21, 6)
    src(ctx, BLUE)
    ctx.fill()
    round_rect(ctx, 2, 4, 21, 26, 2.5)
    src(ctx, OUTLINE)
    ctx.set_line_width(2)
    ctx.stroke()
    for y in (15, 20, 25):
        stroke_line(ctx, [(6, y), (18, y)], "#B0A48E", 1.6)
    ctx.save()
    ctx.translate(20.5, 16.5)
    ctx.rotate(-math.pi / 4)  # point to the lower left, over the pad
    ctx.scale(0.62, 0.62)
    pencil(ctx, False, length=44, thick=13)
    ctx.restore()
    save(surface, "buttons/note_add.png")


def delete():
    surface, ctx = canvas(24, 24)
    cross(ctx, 12, 12, 26, RED, WHITE, 8)
    save(surface, "buttons/delete.png")


def sheet():
    surface, ctx = canvas(24, 24)
    round_rect(ctx, 2, 2, 20, 20, 2)
    src(ctx, WHITE)
    ctx.fill()
    ctx.rectangle(2, 2, 20, 5)
    src(ctx, GREEN)
    ctx.fill()
    ctx.rectangle(2, 2, 6, 20)
    src(ctx, "#C8E6C9")
    ctx.fill()
    ctx.rectangle(2, 2, 6, 5)
    src(ctx, GREEN_SHADE)
    ctx.fill()
    src(ctx, "#7E8C99")
    ctx.set_line_width(1)
    for y in (7.5, 12.5, 17.5):
        ctx.move_to(2, y)
        ctx.line_to(22, y)
    for x in (8.5, 15.5):
        ctx.move_to(x, 2)
        ctx.line_to(x, 22)
    ctx.stroke()
    round_rect(ctx, 2, 2, 20, 20, 2)
    src(ctx, OUTLINE)
    ctx.set_line_width(2)
    ctx.stroke()
    save_rgb(surface, "buttons/sheet.png", FACE_BG)


def disk():
    surface, ctx = canvas(22, 22)

    def body(c):
        c.move_to(2, 3)
        c.line_to(17, 2)
        c.line_to(20, 5)
        c.line_to(20, 19)
        c.curve_to(20, 20, 20, 20, 19, 20)
        c.line_to(3, 20)
        c.curve_to(2, 20, 2, 20, 2, 19)
        c.close_path()

    figure(ctx, body, BLUE, shade=BLUE_SHADE, light=WHITE, gloss=0.4, lw=0)
    ctx.rectangle(6, 2.5, 10, 6.5)  # metal shutter
    src(ctx, "#CFD8DC")
    ctx.fill()
    ctx.rectangle(12.5, 3.5, 2.5, 4.5)
    src(ctx, "#546E7A")
    ctx.fill()
    round_rect(ctx, 5, 11.5, 12, 8.5, 1)  # label
    src(ctx, WHITE)
    ctx.fill()
    for y in (14, 17):
        stroke_line(ctx, [(7, y), (15, y)], "#90A4AE", 1)
    ctx.new_path()
    body(ctx)
    src(ctx, OUTLINE)
    ctx.set_line_width(1.6)
    ctx.stroke()
    save_rgb(surface, "buttons/disk.png", FACE_BG)


def main():
    note_add()
    delete()
    sheet()
    disk()


if __name__ == "__main__":
    main()
