"""Write assets/assets.qrc listing every rendered picture and cursor (sounds
are files on disk, not resources)."""
import os
from kit import ASSETS

DIRS = ["launcher", "pointer", "jbset", "huatu", "cursors", "buttons",
        "emoticons", "countdown", "quit", "help"]


def main():
    lines = ['<!DOCTYPE RCC>', '<RCC version="1.0">', '<qresource prefix="/">']
    for d in DIRS:
        folder = os.path.join(ASSETS, d)
        if not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            if name.endswith((".png", ".gif", ".txt")):
                lines.append("    <file>%s/%s</file>" % (d, name))
    lines += ['</qresource>', '</RCC>', '']
    with open(os.path.join(ASSETS, "assets.qrc"), "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
