"""Emoticons: six still pictures and six little animations, and the
goodbye animation. Faces come from faces.py; GIF frames get hard alpha."""
import math
import os
import subprocess
import tempfile
from kit import *
from faces import *
from launcher import draw_apple

CONVERT = "/usr/bin/convert"


def at(ctx, cx, cy, r):
    ctx.translate(cx, cy)
    ctx.scale(r / 100, r / 100)


# ------------------------------------------------------------ still faces

def face_picture(name, draw, size=512, r=236, ol=8):
    surface, ctx = canvas(size, size)
    ctx.save()
    at(ctx, size / 2, size / 2 + 4, r)
    draw(ctx, ol)
    ctx.restore()
    save(surface, "emoticons/%s.png" % name)


def broad_grin(ctx, ol):
    head(ctx, ol)
    eyes(ctx, y=-30, rx=15, ry=24)
    grin(ctx, ol, w=66, top=8, depth=72)


def contented(ctx, ol):
    head(ctx, ol)
    happy_eyes(ctx, y=-20, w=19)
    blush(ctx, 0.5, dx=60, y=18)
    smile(ctx, w=38, y=34, depth=26, width=9)


def crying(ctx, ol):
    head(ctx, ol)
    brows(ctx, -10, y=-60, width=7)
    eyes(ctx, y=-22, rx=16, ry=22)
    # tear streams running down both cheeks
    for sx in (-1, 1):
        def stream(c, sx=sx):
            x = sx * 34
            c.move_to(x - 9, 2)
            c.line_to(x + 9, 2)
            c.curve_to(x + 12, 40, x + 14, 70, x + 16 * sx * 0 + 13, 95)
            c.line_to(x - 13, 95)
            c.curve_to(x - 14, 70, x - 12, 40, x - 9, 2)
            c.close_path()
        ctx.save()
        ctx.arc(0, 0, 99, 0, 2 * math.pi)
        ctx.clip()
        figure(ctx, stream, TEAR, shade="#0288D1", light=WHITE, gloss=0.7, lw=ol * 0.6,
               outline="#0277BD")
        ctx.restore()
    # wailing mouth
    def mouth(c):
        c.move_to(-30, 62)
        c.curve_to(-30, 30, 30, 30, 30, 62)
        c.curve_to(20, 56, -20, 56, -30, 62)
        c.close_path()
    figure(ctx, mouth, MOUTH, lw=ol, outline=FEATURE)


def angry(ctx, ol):
    head(ctx, ol, base="#FFB74D", shade="#E65100")
    # red flush rising from the chin
    ctx.save()
    ctx.arc(0, 0, 100, 0, 2 * math.pi)
    ctx.clip()
    g = cairo.LinearGradient(0, -100, 0, 100)
    g.add_color_stop_rgba(0, *rgb("#E53935", 0.0))
    g.add_color_stop_rgba(0.45, *rgb("#E53935", 0.15))
    g.add_color_stop_rgba(1, *rgb("#E53935", 0.75))
    ctx.set_source(g)
    ctx.paint()
    ctx.restore()
    ctx.save()  # outline again on top of the flush
    ctx.arc(0, 0, 100, 0, 2 * math.pi)
    ctx.identity_matrix()
    src(ctx, OUTLINE)
    ctx.set_line_width(ol)
    ctx.stroke()
    ctx.restore()
    brows(ctx, 14, y=-50, w=22, width=10)
    eyes(ctx, y=-16, rx=13, ry=17)
    # clenched teeth
    def mouth(c):
        round_rect(c, -38, 38, 76, 26, 11)
    figure(ctx, mouth, WHITE, lw=ol, outline=FEATURE)
    line(ctx, [(-36, 51), (36, 51)], 4)
    for x in (-18, 0, 18):
        line(ctx, [(x, 40), (x, 62)], 4)
    # anger mark at the top right
    ctx.save()
    ctx.translate(64, -70)
    for k in range(4):
        ctx.save()
        ctx.rotate(k * math.pi / 2)
        line(ctx, [(5, -16), (5, -5), (16, -5)], 13, OUTLINE)
        line(ctx, [(5, -16), (5, -5), (16, -5)], 7, "#E53935")
        ctx.restore()
    ctx.restore()


# ------------------------------------------------------------ thumbs

def hand(ctx, ol):
    """Thumbs-up hand in a 256 box."""
    def cuff(c):
        round_rect(c, 176, 104, 44, 124, 10)

    def palm(c):
        round_rect(c, 92, 100, 100, 124, 30)

    def thumb(c):
        c.move_to(96, 118)
        c.curve_to(92, 90, 96, 60, 104, 38)
        c.curve_to(110, 20, 142, 20, 144, 44)
        c.curve_to(146, 66, 140, 88, 140, 108)
        c.close_path()

    figure(ctx, cuff, BLUE, shade=BLUE_SHADE, light=WHITE, gloss=0.6, lw=ol)
    figure(ctx, palm, SKIN, shade=SKIN_SHADE, light=WHITE, gloss=0.4, lw=ol)
    figure(ctx, thumb, SKIN, shade=SKIN_SHADE, light=WHITE, gloss=0.7, lw=ol,
           gloss_box=(102, 36, 18, 40))
    for i in range(4):
        def finger(c, i=i):
            round_rect(c, 56 + i * 3, 112 + i * 28, 92, 30, 15)
        figure(ctx, finger, SKIN, shade=SKIN_SHADE, light=WHITE, gloss=0.5, lw=ol)


def thumbs(name, down):
    surface, ctx = canvas(256, 256)
    ctx.save()
    if down:  # mirror top to bottom: the thumb points down, the light stays
        ctx.translate(0, 256)
        ctx.scale(1, -1)
    ctx.translate(128, 128)
    ctx.scale(1.12, 1.12)
    ctx.translate(-138, -124)
    hand(ctx, 5)
    ctx.restore()
    save(surface, "emoticons/%s.png" % name)


# ------------------------------------------------------------ animations

def gif(name, size, frames, delay, draw, rel_dir="emoticons"):
    w, h = size
    with tempfile.TemporaryDirectory() as tmp:
        paths = []
        for i in range(frames):
            surface, ctx = canvas(w, h)
            draw(ctx, i, frames)
            harden(surface)
            p = os.path.join(tmp, "f%02d.png" % i)
            surface.write_to_png(p)
            paths.append(p)
        out = out_path("%s/%s.gif" % (rel_dir, name))
        subprocess.run([CONVERT, "-dispose", "background", "-delay", str(delay)] + paths +
                       ["-loop", "0", out], check=True)


def laughing(ctx, i, n):
    ctx.save()
    at(ctx, 103.5, 112 - 9 * i, 90)  # bounce: the whole face jumps with each laugh
    ctx.rotate(-0.06 if i else 0.06)
    head(ctx, 3)
    squeezed_eyes(ctx, y=-26)
    grin(ctx, 3, w=68, top=6, depth=78)
    for sx in (-1, 1):
        drop(ctx, sx * 70, -10, 10, 2.5)
    ctx.restore()


def cat(ctx, i, n):
    orange, orange_shade = "#FFA726", "#E65100"
    wave = math.sin(2 * math.pi * i / n)
    ctx.save()
    at(ctx, 72, 104, 58)
    # the paw waves beside the head's right side
    ctx.save()
    ctx.translate(95, 20)
    ctx.rotate(0.3 + 0.4 * wave)

    def arm(c):
        round_rect(c, -14, -90, 28, 100, 14)

    figure(ctx, arm, orange, shade=orange_shade, light=WHITE, gloss=0.5, lw=3)
    ctx.arc(0, -80, 16, 0, 2 * math.pi)
    src(ctx, WHITE)
    ctx.fill_preserve()
    ctx.identity_matrix()
    src(ctx, OUTLINE)
    ctx.set_line_width(3)
    ctx.stroke()
    ctx.restore()
    for sx in (-1, 1):
        def ear(c, sx=sx):
            polygon(c, [(sx * 92, -110), (sx * 30, -80), (sx * 86, -30)])
        figure(ctx, ear, orange, shade=orange_shade, light=WHITE, gloss=0.4, lw=3)
        polygon(ctx, [(sx * 82, -92), (sx * 46, -76), (sx * 80, -48)])
        src(ctx, "#FF8A80")
        ctx.fill()
    head(ctx, 3, base=orange, shade=orange_shade)
    ellipse(ctx, 0, 40, 50, 38)
    src(ctx, "#FFF3E0")
    ctx.fill()
    eyes(ctx, dx=38, y=-18, rx=15, ry=22)
    polygon(ctx, [(-10, 20), (10, 20), (0, 30)])
    src(ctx, "#F06292")
    ctx.fill()
    line(ctx, [(0, 30), (-6, 44), (-16, 46)], 5)
    line(ctx, [(0, 30), (6, 44), (16, 46)], 5)
    for sx in (-1, 1):
        for dy in (-6, 8):
            line(ctx, [(sx * 60, 28 + dy * 0.3), (sx * 104, 22 + dy)], 4)
    ctx.restore()


def panda(ctx, i, n):
    # one hop per loop: up and down, squashed when it lands
    t = i / n
    lift = math.sin(math.pi * t)
    squash = 1 - 0.1 * (1 - lift) ** 4
    ctx.save()
    ctx.translate(100, 190)
    ctx.scale(1 / squash ** 0.5, squash)
    ctx.translate(0, -96 - 20 * lift)
    ctx.scale(0.7, 0.7)
    black, grey = "#263238", "#37474F"
    for sx in (-1, 1):
        figure(ctx, lambda c, sx=sx: c.arc(sx * 68, -72, 28, 0, 2 * math.pi), black,
               shade="#000000", light=WHITE, gloss=0.3, lw=3)
    head(ctx, 3, base="#FAFAFA", shade="#B0BEC5")
    for sx in (-1, 1):
        ctx.save()
        ctx.translate(sx * 38, -10)
        ctx.rotate(sx * -0.5)
        ellipse(ctx, 0, 0, 22, 30)
        src(ctx, black)
        ctx.fill()
        ctx.restore()
        ellipse(ctx, sx * 36, -14, 9, 11)
        src(ctx, WHITE)
        ctx.fill()
        ellipse(ctx, sx * 36, -12, 5.5, 7)
        src(ctx, black)
        ctx.fill()
    ellipse(ctx, 0, 28, 14, 9)
    src(ctx, black)
    ctx.fill()
    smile(ctx, w=18, y=40, depth=12, width=6)
    blush(ctx, 0.6, dx=66, y=34)
    ctx.restore()


def sweat(ctx, i, n):
    ctx.save()
    at(ctx, 82, 80, 70)
    head(ctx, 3)
    eyes(ctx, dx=32, y=-16, rx=14, ry=20, look=(-6, 0))
    brows(ctx, -8, y=-52, width=7)
    # awkward wavy mouth
    line(ctx, [(-34, 44), (-20, 34), (-8, 46), (6, 34), (20, 46), (32, 36)], 7)
    # the drop slides down beside the forehead
    y = -74 + 64 * i / (n - 1)
    drop(ctx, 86, y, 17, 3)
    ctx.restore()


def signs(ctx, i, n):
    ctx.save()
    body = "#42A5F5"
    # round little figure in the middle
    def torso(c):
        round_rect(c, 118, 130, 64, 54, 22)
    figure(ctx, torso, body, shade=BLUE_SHADE, light=WHITE, gloss=0.6, lw=3)
    ctx.save()
    at(ctx, 150, 98, 46)
    head(ctx, 3)
    eyes(ctx, dx=34, y=-14, rx=14, ry=20)
    grin(ctx, 3, w=46, top=20, depth=48)
    ctx.restore()
    for side, up in ((-1, i == 0), (1, i == 1)):
        sx = 150 + side * 100
        top = 10 if up else 46
        hand_y = top + 80
        line(ctx, [(150 + side * 26, 146), (sx - side * 6, hand_y)], 9, OUTLINE)
        line(ctx, [(150 + side * 26, 146), (sx - side * 6, hand_y)], 4, body)
        # stick and board
        ctx.rectangle(sx - 4, top + 40, 8, 92 - (top - 10))
        src(ctx, "#8D6E63")
        ctx.fill_preserve()
        src(ctx, OUTLINE)
        ctx.set_line_width(2.5)
        ctx.stroke()
        figure(ctx, lambda c: round_rect(c, sx - 42, top, 84, 62, 8), WHITE, shade="#CFD8DC",
               lw=3)
        if side < 0:
            line(ctx, [(sx - 20, top + 32), (sx - 6, top + 46), (sx + 22, top + 14)], 13, OUTLINE)
            line(ctx, [(sx - 20, top + 32), (sx - 6, top + 46), (sx + 22, top + 14)], 7, GREEN)
        else:
            figure(ctx, lambda c: heart(c, sx, top + 33, 22), RED, shade=RED_SHADE, light=WHITE,
                   gloss=0.7, lw=2.5)
        figure(ctx, lambda c: c.arc(sx - side * 6, hand_y, 9, 0, 2 * math.pi), FACE,
               shade=FACE_SHADE, lw=2.5)
    ctx.restore()


def blushing(ctx, i, n):
    ctx.save()
    at(ctx, 86.5, 81, 72)
    head(ctx, 3)
    eyes(ctx, dx=32, y=-14, rx=13, ry=19, look=(8, 6))
    smile(ctx, w=20, y=40, depth=12, width=6)
    # the cheeks glow stronger and fade again
    a = 0.1 + 0.9 * (0.5 + 0.5 * math.cos(2 * math.pi * i / n))  # first frame: reddest
    blush(ctx, a, dx=54, y=22, rx=24, ry=14)
    for sx in (-1, 1):
        for k in range(3):
            line(ctx, [(sx * 56 - 10 + k * 9, 16), (sx * 56 - 14 + k * 9, 28)], 3, "#D84315")
    ctx.restore()


def goodbye(ctx, i, n):
    """The apple waves goodbye."""
    ctx.save()
    ctx.translate(24, 24)
    ctx.scale(1.5, 1.5)
    angle = (0.0, 0.7, 0.35)[i]
    # arm from the apple's right side
    ctx.save()
    ctx.translate(74, 62)
    ctx.rotate(angle)
    line(ctx, [(0, 0), (10, -16), (14, -34)], 6.5, OUTLINE)
    line(ctx, [(0, 0), (10, -16), (14, -34)], 3, GREEN)
    ctx.restore()
    draw_apple(ctx)
    ctx.save()
    ctx.translate(74, 62)
    ctx.rotate(angle)
    figure(ctx, lambda c: c.arc(14, -38, 7.5, 0, 2 * math.pi), WHITE, shade="#B0BEC5",
           light=WHITE, lw=2.5)
    ctx.restore()
    # face
    for sx in (-1, 1):
        ellipse(ctx, 40 + sx * 13, 60, 4.2, 6.2)
        src(ctx, OUTLINE)
        ctx.fill()
        ellipse(ctx, 40 + sx * 13 - 1.3, 58, 1.6, 1.6)
        src(ctx, WHITE)
        ctx.fill()
    line(ctx, [(29, 72), (34, 82), (46, 82), (51, 72)], 3.2, OUTLINE, curve=True)
    for sx in (-1, 1):
        ellipse(ctx, 40 + sx * 24, 72, 5, 3)
        src(ctx, "#FF8A80", 0.8)
        ctx.fill()
    ctx.restore()


def main():
    thumbs("thumbs-up", False)
    face_picture("broad-grin", broad_grin)
    face_picture("contented", contented)
    face_picture("crying", crying)
    thumbs("thumbs-down", True)
    face_picture("angry", angry)
    gif("laughing", (207, 210), 2, 15, laughing)
    gif("cat", (180, 180), 17, 8, cat)
    gif("panda", (200, 200), 9, 8, panda)
    gif("sweat", (182, 156), 9, 12, sweat)
    gif("signs", (300, 188), 2, 50, signs)
    gif("blushing", (173, 160), 9, 12, blushing)
    gif("quit", (200, 200), 3, 20, goodbye, rel_dir="quit")


if __name__ == "__main__":
    main()
