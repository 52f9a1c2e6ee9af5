"""Takes the help page's screenshots of ketang's own tools.

Runs on the private X server that tools/make-help-shots starts: sets a lesson
slide as the desktop, starts the program afresh for every picture, drives it
with xdotool like a teacher would, and crops what changed on the screen to the
picture's size on the help page.
"""
import argparse
import io
import math
import os
import re
import subprocess
import time

from PIL import Image, ImageChops, ImageDraw, ImageFont

SCREEN = (1920, 1080)
FONT_FILES = ["/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
              "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"]
INK, RED, BLUE, WHITE = "#1F2A36", "#E53935", "#1E6FD9", "#FFFFFF"


def font(size):
    for path in FONT_FILES:
        if os.path.exists(path):
            return ImageFont.truetype(path, size)
    return ImageFont.load_default()


def xdo(*args):
    subprocess.run(["xdotool", *map(str, args)], check=False)


def keys(*names, pause=0.25):
    for name in names:
        xdo("key", name)
        time.sleep(pause)


def screen():
    png = subprocess.run(["import", "-window", "root", "png:-"], capture_output=True, check=True).stdout
    return Image.open(io.BytesIO(png)).convert("RGB")


# --- the desktop ----------------------------------------------------------

def lesson_slide(path):
    """A maths slide like the ones a teacher projects while using the tools."""
    slide = Image.new("RGB", SCREEN, "#FBFBF7")
    draw = ImageDraw.Draw(slide)
    draw.rectangle([0, 0, SCREEN[0], 150], fill=BLUE)
    draw.text((90, 38), "第五课　分数的初步认识", font=font(66), fill=WHITE)
    lines = ["一、把一个月饼平均分成 2 份，", "　　每份是它的二分之一（1/2）。",
             "二、平均分成 4 份，每份是 1/4。", "三、比一比：1/2 和 1/4 哪个大？",
             "四、动手折一折，涂一涂。"]
    for i, line in enumerate(lines):
        draw.text((110, 230 + i * 95), line, font=font(52), fill=INK)
    centre, radius = (1450, 560), 230
    box = [centre[0] - radius, centre[1] - radius, centre[0] + radius, centre[1] + radius]
    draw.ellipse(box, fill="#FFE0A3", outline=INK, width=6)
    draw.pieslice(box, -90, 0, fill="#FB8C00", outline=INK, width=6)
    draw.line([centre[0], centre[1] - radius, centre[0], centre[1] + radius], fill=INK, width=6)
    draw.line([centre[0] - radius, centre[1], centre[0] + radius, centre[1]], fill=INK, width=6)
    draw.text((1520, 820), "1/4", font=font(60), fill="#B71C1C")
    draw.text((1760, 1020), "5 / 12", font=font(30), fill="#8A8F98")
    slide.save(path)
    show_desktop(path)


def show_desktop(picture=None):
    """The slide as the desktop, or plain white for pictures of the program alone."""
    if picture is None:
        subprocess.run(["xsetroot", "-solid", WHITE], check=False)
    else:
        # display sets the background and then reports failure; the screenshots show it worked.
        subprocess.run(["display", "-window", "root", picture], check=False)
    time.sleep(0.3)


# --- the program ----------------------------------------------------------

class Program:
    """One run of ketang, from the apple appearing until it is killed."""

    def __init__(self, binary):
        self.process = subprocess.Popen([binary], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.apple = self.find_apple()
        xdo("mousemove", 960, 1070)
        time.sleep(1.0)

    def find_apple(self):
        deadline = time.time() + 15
        while time.time() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^课堂助手$"],
                                   capture_output=True, text=True).stdout.split()
            for window in found:
                geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                                          capture_output=True, text=True).stdout
                values = dict(line.split("=") for line in geometry.split())
                x, y = int(values["X"]), int(values["Y"])
                if x > SCREEN[0] // 2 and y > SCREEN[1] // 2:
                    return (x, y)
            time.sleep(0.2)
        raise RuntimeError("the apple did not appear")

    def point(self, dx, dy):
        return self.apple[0] + dx, self.apple[1] + dy

    def click(self, dx, dy, button=1):
        xdo("mousemove", *self.point(dx, dy))
        time.sleep(0.3)
        xdo("click", button)
        time.sleep(0.6)

    def open_menu(self, downs, into_submenu=False):
        """Opens the main menu and walks down to its `downs`-th item."""
        self.click(30, 90, button=3)
        keys(*(["Down"] * downs))
        if into_submenu:
            keys("Right")
        time.sleep(0.5)

    def rest_on_apple(self):
        """The apple's active look, with the mouse resting on its body.

        A click opens it out into the launcher with its four hot spots; at
        the screen's edge it moves left to keep them on the screen."""
        self.click(30, 90)
        time.sleep(0.5)
        self.apple = self.find_apple()

    def stop(self):
        self.process.kill()
        self.process.wait()
        time.sleep(0.5)


# Keyboard steps down the main menu to each item; "重新开始点名" is skipped
# while it is disabled (roll call without repeats is off in the sample data).
MENU = {"pointer": 1, "draw": 3, "random": 4, "names": 6, "emoticons": 9,
        "phrases": 10, "countdown": 11, "searchlight": 12}


# --- cropping -------------------------------------------------------------

def changed_box(before, after, ignore=()):
    diff = ImageChops.difference(before, after).convert("L").point(lambda v: 255 if v > 12 else 0)
    for box in ignore:
        ImageDraw.Draw(diff).rectangle(box, fill=0)
    box = diff.getbbox()
    if box is None:
        raise RuntimeError("nothing changed on the screen")
    return box


def crop_to(image, box, size, margin=14):
    """Crops `box` with a margin, widened to the picture's proportions."""
    left, top, right, bottom = box[0] - margin, box[1] - margin, box[2] + margin, box[3] + margin
    width, height = right - left, bottom - top
    aspect = size[0] / size[1]
    if width / height < aspect:
        grow = height * aspect - width
        left, right = left - grow / 2, right + grow / 2
    else:
        grow = width / aspect - height
        top, bottom = top - grow / 2, bottom + grow / 2
    shift_x = max(0, -left) - max(0, right - SCREEN[0])
    shift_y = max(0, -top) - max(0, bottom - SCREEN[1])
    crop = (round(left + shift_x), round(top + shift_y), round(right + shift_x), round(bottom + shift_y))
    return image.crop(crop).resize(size, Image.LANCZOS)


def fit_on_white(image, size):
    canvas = Image.new("RGB", size, WHITE)
    image = image.copy()
    image.thumbnail(size, Image.LANCZOS)
    canvas.paste(image, ((size[0] - image.width) // 2, (size[1] - image.height) // 2))
    return canvas


def save(image, out, name, size):
    assert image.size == size, (name, image.size, size)
    image.save(os.path.join(out, name + ".jpg"), quality=90, optimize=True)
    print(f"{name}.jpg {size[0]}x{size[1]}")


# --- the pictures ---------------------------------------------------------

def shot_launcher(binary, out, slide):
    show_desktop()
    program = Program(binary)
    # Dragged in from the screen edge, where part of it stands outside.
    xdo("mousemove", *program.point(30, 90))
    xdo("mousedown", 1)
    for step in range(1, 11):
        xdo("mousemove", program.apple[0] + 30 - 40 * step, program.apple[1] + 90 - 30 * step)
        time.sleep(0.05)
    xdo("mouseup", 1)
    program.apple = program.find_apple()
    # Resting on the apple keeps it opened out; the screenshot has no cursor.
    xdo("mousemove", *program.point(30, 90))
    time.sleep(0.6)
    apple = screen().crop((*program.point(0, 0), *program.point(162, 154)))
    program.stop()
    show_desktop(slide)

    size = (676, 240)
    canvas = Image.new("RGB", size, WHITE)
    # At its own size: enlarged, the screen's pixels show as jagged steps.
    scale = 1
    origin = (250, 43)
    canvas.paste(apple, origin)
    draw = ImageDraw.Draw(canvas)
    label_font = font(19)

    def at(x, y):
        return origin[0] + x * scale, origin[1] + y * scale

    hot_spots = [((95, 18), "电子教鞭：点击开/关"), ((127, 53), "外部媒体：打开文件"),
                 ((134, 92), "表情：挑一个表情"), ((122, 135), "画图：在屏幕上画")]
    for i, ((x, y), text) in enumerate(hot_spots):
        spot = at(x, y)
        label_y = 22 + i * 58
        draw.ellipse([spot[0] - 4, spot[1] - 4, spot[0] + 4, spot[1] + 4], fill=RED)
        draw.line([spot, (478, label_y + 11)], fill=RED, width=2)
        draw.text((484, label_y), text, font=label_font, fill=INK)
    body = at(45, 95)
    draw.ellipse([body[0] - 4, body[1] - 4, body[0] + 4, body[1] + 4], fill=BLUE)
    draw.line([body, (186, 150)], fill=BLUE, width=2)
    draw.text((8, 84), "苹果：", font=label_font, fill=INK)
    draw.text((8, 114), "右键弹出主控菜单", font=label_font, fill=INK)
    draw.text((8, 144), "按住左键可拖动", font=label_font, fill=INK)
    save(canvas, out, "shot_launcher", size)


def menu_shot(binary, out, name, size, item, submenu=True):
    program = Program(binary)
    program.rest_on_apple()
    before = screen()
    program.open_menu(MENU[item], into_submenu=submenu)
    after = screen()
    box = changed_box(before, after, ignore=[(*program.point(0, 0), *program.point(162, 154))])
    save(crop_to(after, box, size, margin=10), out, name, size)
    program.stop()


def shot_doodle(binary, out):
    program = Program(binary)
    program.rest_on_apple()
    program.click(95, 18)  # the lightning: the pointer in its default doodle type
    # A ring round the orange quarter of the pie: the picture shows the pie and
    # its label whole and no line of the slide's text cut in half.
    centre, radius = (1565, 445), (135, 125)
    xdo("mousemove", centre[0] + radius[0], centre[1])
    time.sleep(0.3)
    xdo("mousedown", 1)
    for step in range(0, 61):
        angle = 2 * math.pi * step / 56
        xdo("mousemove", round(centre[0] + radius[0] * math.cos(angle)), round(centre[1] + radius[1] * math.sin(angle)))
        time.sleep(0.02)
    xdo("mouseup", 1)
    # The stick rests with its tip on the ring, like a teacher's pointing at it.
    xdo("mousemove", centre[0] - radius[0] - 2, centre[1] + 10)
    time.sleep(0.6)
    image = screen()
    size = (208, 268)
    left, top, width = 1190, 215, 540
    save(image.crop((left, top, left + width, top + round(width * size[1] / size[0]))).resize(size, Image.LANCZOS),
         out, "shot_doodle", size)
    xdo("click", 3)
    program.stop()


def window_shot(binary, out, name, size, open_window, margin=8):
    program = Program(binary)
    program.rest_on_apple()
    before = screen()
    open_window(program)
    xdo("mousemove", 960, 1070)
    time.sleep(1.0)
    after = screen()
    box = changed_box(before, after, ignore=[(*program.point(0, 0), *program.point(162, 154))])
    save(crop_to(after, box, size, margin=margin), out, name, size)
    program.stop()


def open_pointer_settings(program):
    program.open_menu(MENU["pointer"], into_submenu=True)
    keys("Up", "Return")


def open_phrase_settings(program):
    program.open_menu(MENU["phrases"], into_submenu=True)
    keys("Up", "Return")


def shot_emoticons(binary, out):
    program = Program(binary)
    program.rest_on_apple()
    before = screen()
    program.open_menu(MENU["emoticons"])
    keys("Return")
    xdo("mousemove", 960, 1070)
    time.sleep(1.0)
    after = screen()
    chooser_box = changed_box(before, after, ignore=[(*program.point(0, 0), *program.point(162, 154))])
    chooser = after.crop(chooser_box)
    # The grinning face of the top row, thrown onto the slide.
    face = (chooser_box[0] + (chooser_box[2] - chooser_box[0]) * 3 // 8, chooser_box[1] + (chooser_box[3] - chooser_box[1]) * 3 // 10)
    xdo("mousemove", *face)
    time.sleep(0.4)
    xdo("click", 1)
    time.sleep(0.25)
    thrown = screen()
    program.stop()

    size = (368, 625)
    canvas = Image.new("RGB", size, WHITE)
    chooser.thumbnail((size[0] - 8, 260), Image.LANCZOS)
    canvas.paste(chooser, ((size[0] - chooser.width) // 2, 4))
    below = size[1] - chooser.height - 16
    centre = (SCREEN[0] // 2, SCREEN[1] // 2)
    half = (420, round(420 * below / (size[0] - 8)))
    slide = thrown.crop((centre[0] - half[0], centre[1] - half[1], centre[0] + half[0], centre[1] + half[1]))
    slide = slide.resize((size[0] - 8, below), Image.LANCZOS)
    canvas.paste(slide, (4, chooser.height + 12))
    ImageDraw.Draw(canvas).rectangle([4, chooser.height + 12, size[0] - 5, size[1] - 5], outline="#8A8F98")
    save(canvas, out, "shot_emoticons", size)


def shot_countdown(binary, out):
    program = Program(binary)
    program.open_menu(MENU["countdown"], into_submenu=True)
    keys("Down", "Return")  # the second preset, 1分0秒
    time.sleep(2.5)
    leaf_box = (SCREEN[0] - 300 - 6, 50 - 6, SCREEN[0] - 300 + 277 + 6, 50 + 130 + 6)
    leaf = screen().crop(leaf_box)
    program.rest_on_apple()
    before = screen()
    program.open_menu(MENU["countdown"], into_submenu=True)
    after = screen()
    menu = after.crop(changed_box(before, after, ignore=[leaf_box, (*program.point(0, 0), *program.point(162, 154))]))
    program.stop()

    size = (294, 490)
    canvas = Image.new("RGB", size, WHITE)
    leaf.thumbnail((size[0], 150), Image.LANCZOS)
    canvas.paste(leaf, ((size[0] - leaf.width) // 2, 4))
    menu.thumbnail((size[0] - 8, size[1] - leaf.height - 16), Image.LANCZOS)
    canvas.paste(menu, ((size[0] - menu.width) // 2, leaf.height + 12))
    save(canvas, out, "shot_countdown", size)


def shot_drawing(binary, out):
    program = Program(binary)
    program.rest_on_apple()
    before = screen()
    program.click(122, 135)  # the drawing hot spot: toolbar beside the mouse
    time.sleep(1.0)
    toolbar = changed_box(before, screen(), ignore=[(*program.point(0, 0), *program.point(162, 154))])
    # Dragged by its background next to the pie on the slide.
    target = (1240, 330)
    grip = (130, 150)
    xdo("mousemove", toolbar[0] + grip[0], toolbar[1] + grip[1])
    xdo("mousedown", 1)
    for step in range(1, 21):
        xdo("mousemove", round(toolbar[0] + grip[0] + (target[0] - toolbar[0]) * step / 20),
            round(toolbar[1] + grip[1] + (target[1] - toolbar[1]) * step / 20))
        time.sleep(0.03)
    xdo("mouseup", 1)
    time.sleep(0.4)
    # The ellipse tool, then a ring round the orange quarter.
    xdo("mousemove", target[0] + 99, target[1] + 36)
    xdo("click", 1)
    time.sleep(0.8)
    for x, y, action in [(1430, 300, "mousedown"), (1560, 420, None), (1720, 600, "mouseup")]:
        xdo("mousemove", x, y)
        time.sleep(0.2)
        if action:
            xdo(action, 1)
        time.sleep(0.2)
    xdo("mousemove", 960, 1070)
    time.sleep(0.6)
    after = screen()
    box = (target[0], 290, 1730, 610)
    save(crop_to(after, box, (439, 345), margin=12), out, "shot_drawing", (439, 345))
    keys("Escape")
    program.stop()


def shot_searchlight(binary, out):
    program = Program(binary)
    program.open_menu(MENU["searchlight"])
    keys("Return")
    # The round hole hangs below and to the right of the mouse: over the pie.
    centre = (1450, 560)
    xdo("mousemove", centre[0] - 145, centre[1] - 150)
    time.sleep(1.2)
    image = screen()
    size = (489, 462)
    half = (round(size[0] * 0.8), round(size[1] * 0.8))
    box = (centre[0] - half[0], centre[1] - half[1], centre[0] + half[0], centre[1] + half[1])
    save(crop_to(image, box, size, margin=0), out, "shot_searchlight", size)
    keys("Escape")
    program.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--slide", required=True)
    parser.add_argument("only", nargs="*")
    args = parser.parse_args()
    lesson_slide(args.slide)
    b, out = args.program, args.out
    shots = {
        "shot_launcher": lambda: shot_launcher(b, out, args.slide),
        "shot_pointer_menu": lambda: menu_shot(b, out, "shot_pointer_menu", (213, 320), "pointer"),
        "shot_doodle": lambda: shot_doodle(b, out),
        "shot_pointer_settings": lambda: window_shot(b, out, "shot_pointer_settings", (192, 216), open_pointer_settings),
        "shot_rollcall": lambda: menu_shot(b, out, "shot_rollcall", (301, 362), "names"),
        "shot_emoticons": lambda: shot_emoticons(b, out),
        "shot_countdown": lambda: shot_countdown(b, out),
        "shot_encouragement_settings": lambda: window_shot(b, out, "shot_encouragement_settings", (371, 266), open_phrase_settings),
        "shot_encouragement_menu": lambda: menu_shot(b, out, "shot_encouragement_menu", (273, 331), "phrases"),
        "shot_drawing": lambda: shot_drawing(b, out),
        "shot_searchlight": lambda: shot_searchlight(b, out),
    }
    failed = []
    for name, take in shots.items():
        if args.only and name not in args.only:
            continue
        try:
            take()
        except Exception as error:  # one tool's trouble must not stop the others
            failed.append(name)
            print(f"{name}: {error}")
            # Only the program: this script's own command line names it too.
            subprocess.run(["pkill", "-f", "^" + re.escape(b)], check=False)
    if failed:
        raise SystemExit("not renewed: " + ", ".join(failed))


if __name__ == "__main__":
    main()
