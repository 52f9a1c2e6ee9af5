"""Shared drawing helpers for ketang's artwork.

Light comes from the top left everywhere: each figure gets one soft gloss on
its upper left, one soft shade on its lower right and a dark outline.
"""
import math
import os
import cairo

OUTLINE = "#1F2A36"
GREEN, GREEN_LIGHT, GREEN_SHADE = "#4CAF3A", "#9BE07A", "#2E7D22"
RED, RED_LIGHT, RED_SHADE = "#E53935", "#FF7B72", "#B71C1C"
BLUE, BLUE_LIGHT, BLUE_SHADE = "#1E6FD9", "#6FA8F5", "#124A99"
BAMBOO, BAMBOO_JOINT, BAMBOO_LIGHT = "#7CB342", "#558B2F", "#B5DC7A"
PENCIL_BODY, PENCIL_SHADE, PENCIL_WOOD, PENCIL_LEAD = "#FFB300", "#E08E00", "#F3D7A6", "#37474F"
SKIN, SKIN_SHADE = "#F6C9A0", "#D9A273"
PAPER = "#FFF3DC"
FACE, FACE_SHADE, FACE_LIGHT = "#FFCA28", "#F9A825", "#FFE48A"
ORANGE = "#FB8C00"
TOOL_PANEL, TOOL_FRAME = "#D9DDE3", "#5B6470"
WHITE = "#FFFFFF"
KEY = "#FF00FF"

ASSETS = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "assets"))


def rgb(colour, alpha=1.0):
    c = colour.lstrip("#")
    return (int(c[0:2], 16) / 255, int(c[2:4], 16) / 255, int(c[4:6], 16) / 255, alpha)


def src(ctx, colour, alpha=1.0):
    ctx.set_source_rgba(*rgb(colour, alpha))


# KETANG_ART_SCALE=2 renders every picture at twice its size, for screens
# of 200 %: drawn from the same shapes, so edges stay sharp, and written
# beside the 1x file with the suffix "@2x" that Qt reads as its pixel ratio.
SCALE = int(os.environ.get("KETANG_ART_SCALE", "1"))


def canvas(w, h, fmt=cairo.FORMAT_ARGB32):
    surface = cairo.ImageSurface(fmt, w * SCALE, h * SCALE)
    surface.set_device_scale(SCALE, SCALE)
    ctx = cairo.Context(surface)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    return surface, ctx


def out_path(rel):
    if SCALE != 1:
        stem, ext = os.path.splitext(rel)
        rel = "%s@%dx%s" % (stem, SCALE, ext)
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def save(surface, rel):
    """Write an RGBA PNG (cairo stores straight alpha in the file)."""
    surface.flush()
    surface.write_to_png(out_path(rel))


def save_rgb(surface, rel, background=None):
    """Write a 24-bit PNG without alpha channel, flattened on `background`."""
    w, h = surface.get_width(), surface.get_height()
    flat = cairo.ImageSurface(cairo.FORMAT_RGB24, w, h)
    flat.set_device_scale(*surface.get_device_scale())
    ctx = cairo.Context(flat)
    if background:
        src(ctx, background)
        ctx.paint()
    ctx.set_source_surface(surface)
    ctx.paint()
    flat.flush()
    flat.write_to_png(out_path(rel))


# ---------------------------------------------------------------- shapes

def round_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    ctx.close_path()


def polygon(ctx, pts):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def star(ctx, cx, cy, r_out, r_in, n=5, rot=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    polygon(ctx, pts)


def heart(ctx, cx, cy, s):
    ctx.move_to(cx, cy + s * 0.9)
    ctx.curve_to(cx - s * 1.3, cy + s * 0.1, cx - s * 1.0, cy - s * 1.0, cx, cy - s * 0.35)
    ctx.curve_to(cx + s * 1.0, cy - s * 1.0, cx + s * 1.3, cy + s * 0.1, cx, cy + s * 0.9)
    ctx.close_path()


# ---------------------------------------------------------------- the look

def figure(ctx, path, base, shade=None, light=None, lw=2.0, outline=OUTLINE,
           gloss=0.55, shade_amount=1.0, gloss_box=None):
    """Fill `path` (a function drawing a path on ctx) with the house look:
    flat base, a soft shade toward the lower right, a soft gloss at the upper
    left, then the dark outline. Light and outline width are in device pixels,
    so a rotated or scaled figure is still lit from the screen's top left."""
    ctx.save()
    m = ctx.get_matrix()
    if gloss_box:
        gx, gy, gw, gh = gloss_box
        corners = [m.transform_point(x, y) for x, y in
                   ((gx, gy), (gx + gw, gy), (gx, gy + gh), (gx + gw, gy + gh))]
        xs, ys = [p[0] for p in corners], [p[1] for p in corners]
        gloss_box = (min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys))
    ctx.new_path()
    path(ctx)
    ctx.identity_matrix()  # the path stays where it was drawn
    x0, y0, x1, y1 = ctx.fill_extents()
    w, h = max(x1 - x0, 1), max(y1 - y0, 1)
    src(ctx, base)
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    if shade and shade_amount > 0:
        # Soft shade: radial fade centred up-left so only the lower-right rim darkens.
        cx, cy = x0 + w * 0.38, y0 + h * 0.36
        r = math.hypot(w, h) * 0.62
        g = cairo.RadialGradient(cx, cy, r * 0.55, cx, cy, r)
        g.add_color_stop_rgba(0, *rgb(shade, 0))
        g.add_color_stop_rgba(1, *rgb(shade, shade_amount))
        ctx.set_source(g)
        ctx.paint()
    if light and gloss > 0:
        gx0, gy0, gw, gh = gloss_box or (x0 + w * 0.14, y0 + h * 0.1, w * 0.42, h * 0.34)
        ctx.save()
        ctx.translate(gx0 + gw / 2, gy0 + gh / 2)
        ctx.rotate(-0.5 if gw > gh * 0.8 else 0)
        ctx.scale(gw / 2, gh / 2)
        g = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
        g.add_color_stop_rgba(0, *rgb(light, gloss))
        g.add_color_stop_rgba(0.55, *rgb(light, gloss * 0.8))
        g.add_color_stop_rgba(1, *rgb(light, 0))
        ctx.set_source(g)
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.fill()
        ctx.restore()
    ctx.restore()
    if lw > 0:
        ctx.set_matrix(m)
        ctx.new_path()
        path(ctx)
        ctx.identity_matrix()
        src(ctx, outline)
        ctx.set_line_width(lw)
        ctx.stroke()
    ctx.restore()


def stroke_line(ctx, pts, colour, lw, closed=False):
    ctx.save()
    ctx.new_path()
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    if closed:
        ctx.close_path()
    src(ctx, colour)
    ctx.set_line_width(lw)
    ctx.stroke()
    ctx.restore()


def glow(ctx, path, colour="#FFF176", width=10, alpha=0.9, steps=6):
    """A soft halo around `path`: stacked strokes of growing width."""
    ctx.save()
    for i in range(steps, 0, -1):
        ctx.new_path()
        path(ctx)
        src(ctx, colour, alpha * (1.0 - (i - 1) / steps) * 0.45 + (0.25 if i == 1 else 0))
        ctx.set_line_width(width * i / steps * 2)
        ctx.stroke_preserve()
        ctx.fill()
    ctx.restore()


# ---------------------------------------------------------------- pixels

def pixels(surface):
    surface.flush()
    return surface.get_data()


def harden(surface, edge=OUTLINE, threshold=128):
    """Make every pixel fully opaque or fully transparent (for GIF frames and
    key-colour shapes). Opaque edge pixels are flattened against `edge`, the
    colour that borders the figure, so no light fringe appears."""
    w, h = surface.get_width(), surface.get_height()
    stride = surface.get_stride()
    data = pixels(surface)
    er, eg, eb, _ = [int(round(v * 255)) for v in rgb(edge)]
    for y in range(h):
        row = y * stride
        for x in range(w):
            i = row + 4 * x
            a = data[i + 3]
            if a == 255:
                continue
            if a < threshold:
                data[i:i + 4] = b"\0\0\0\0"
            else:
                k = 255 - a  # premultiplied: add the edge colour for the missing coverage
                data[i] = min(255, data[i] + eb * k // 255)
                data[i + 1] = min(255, data[i + 1] + eg * k // 255)
                data[i + 2] = min(255, data[i + 2] + er * k // 255)
                data[i + 3] = 255
    surface.mark_dirty()
    return surface


def on_key(surface, key=KEY, edge=OUTLINE, fmt=cairo.FORMAT_RGB24):
    """Harden the figure and put it on an opaque key colour."""
    harden(surface, edge)
    w, h = surface.get_width(), surface.get_height()
    out = cairo.ImageSurface(fmt, w, h)
    out.set_device_scale(*surface.get_device_scale())
    ctx = cairo.Context(out)
    src(ctx, key)
    ctx.paint()
    ctx.set_source_surface(surface)
    ctx.set_antialias(cairo.ANTIALIAS_NONE)
    ctx.paint()
    return out


def two_colour(surface, threshold=128):
    """Cursors: only opaque black, opaque white or fully transparent."""
    w, h = surface.get_width(), surface.get_height()
    stride = surface.get_stride()
    data = pixels(surface)
    for y in range(h):
        for x in range(w):
            i = y * stride + 4 * x
            a = data[i + 3]
            if a < threshold:
                data[i:i + 4] = b"\0\0\0\0"
            else:
                lum = (data[i] + data[i + 1] + data[i + 2]) * 255 // (3 * a)
                v = 255 if lum >= 128 else 0
                data[i:i + 4] = bytes((v, v, v, 255))
    surface.mark_dirty()
    return surface
