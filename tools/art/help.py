"""Help window glyphs: the contact button's speech bubble and the apple logo."""
import math
from kit import *
from launcher import draw_apple


def contact():
    surface, ctx = canvas(24, 24)

    def bubble(c):
        round_rect(c, 2, 3, 20, 14, 6)
        polygon(c, [(6, 15), (5, 22), (12, 16)])

    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    figure(ctx, bubble, BLUE, shade=BLUE_SHADE, light=WHITE, gloss=0.6, lw=2)
    src(ctx, WHITE)
    for x in (7.5, 12, 16.5):
        ctx.arc(x, 10, 1.7, 0, 2 * math.pi)
        ctx.fill()
    save(surface, "help/contact.png")


def logo():
    surface, ctx = canvas(105, 105)
    ctx.translate(12.5, 0.5)
    draw_apple(ctx)
    save(surface, "help/logo.png")


def main():
    contact()
    logo()


if __name__ == "__main__":
    main()
