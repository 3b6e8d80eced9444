#!/usr/bin/env python3
"""Screenshots of the real game for the README: the title screen, a round in
play and a result screen, each the window's client area.

    tools/take_pictures.py BUILD_DIR OUT_DIR
"""

import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "harness"))
from desktop import BLACK, Desktop, Game, wait_for  # noqa: E402


def save(desktop, game, path):
    x, y, w, h = game.client_position()
    desktop.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "+repage",
                 "-strip", path])
    print("wrote", path)


def main():
    build, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    with Desktop() as desktop:
        game = Game(desktop, os.path.join(build, "marutawari"))
        desktop.move_pointer(0, 0)
        save(desktop, game, os.path.join(out, "title.png"))

        ideal = (180, 155)
        game.click_at(*ideal)
        wait_for("the play field", lambda: game.play_field_shown(desktop.screenshot()))
        # A few hits on a row near the ideal one, then a picture mid-swing.
        game.hold_on(180, 150, until=lambda s: game.surface_pixel(s, 172, 150) == BLACK,
                     timeout=10)
        game.hold_on(180, 150, until=lambda s: game.surface_pixel(s, 176, 150) == BLACK,
                     timeout=10)
        time.sleep(0.35)
        save(desktop, game, os.path.join(out, "round.png"))

        game.hold_on(*ideal, until=game.result_shown, timeout=60)
        desktop.move_pointer(0, 0)
        save(desktop, game, os.path.join(out, "result.png"))


if __name__ == "__main__":
    main()
