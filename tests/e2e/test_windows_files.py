"""Which files the Windows build reads: its sounds from its own folder
alone, never from the folder it was started in. scripts/test-windows runs
this with the Windows end-to-end tests."""

import ctypes
import os
import shutil
import struct
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "harness"))
sys.path.insert(0, os.path.dirname(__file__))
from desktop import BLACK, LIGHT_RED  # noqa: E402
from game_facts import IDEAL, SOUNDS  # noqa: E402
from test_windows import GAME_DIR, WindowsTest, WineGame  # noqa: E402

IN_OPEN = 0x20
IN_NONBLOCK = os.O_NONBLOCK


class FileOpens:
    """The files opened in some folders, by anyone, as Linux's inotify sees
    them: wine opens the Windows files through the Linux ones."""

    def __init__(self, folders):
        self.libc = ctypes.CDLL(None, use_errno=True)
        self.fd = self.libc.inotify_init1(IN_NONBLOCK)
        if self.fd < 0:
            raise OSError(ctypes.get_errno(), "inotify_init1")
        self.folders = {}
        for folder in folders:
            wd = self.libc.inotify_add_watch(self.fd, os.fsencode(folder), IN_OPEN)
            if wd < 0:
                raise OSError(ctypes.get_errno(), f"inotify_add_watch {folder}")
            self.folders[wd] = folder
        self.seen = []

    def opened(self):
        """(folder, name) of every file opened so far."""
        while True:
            try:
                data = os.read(self.fd, 65536)
            except BlockingIOError:
                return self.seen
            at = 0
            while at < len(data):
                wd, _, _, length = struct.unpack_from("iIII", data, at)
                name = data[at + 16:at + 16 + length].rstrip(b"\0").decode(errors="replace")
                if name:
                    self.seen.append((self.folders[wd], name))
                at += 16 + length

    def close(self):
        os.close(self.fd)


class SoundsFromItsOwnFolder(WindowsTest):
    def test_sounds_in_the_working_folder_are_not_read(self):
        # The game alone in one folder, started from another that holds the
        # sounds: every stroke is silent, and no sound file is opened there.
        own = os.path.join(self.desktop.tmp.name, "game alone")
        working = os.path.join(self.desktop.tmp.name, "working folder")
        os.makedirs(own)
        os.makedirs(working)
        shutil.copy(os.path.join(GAME_DIR, "marutawari.exe"), own)
        for name in SOUNDS:
            shutil.copy(os.path.join(GAME_DIR, name), working)
        opens = FileOpens([own, working])
        self.addCleanup(opens.close)
        self.addCleanup(os.chdir, os.getcwd())
        os.chdir(working)  # wine starts the game in the folder it was started in

        game = WineGame(self.desktop, exe=os.path.join(own, "marutawari.exe"))
        game.click_at(20, 20)  # the first stroke misses
        self.shot_where("the miss", lambda s: LIGHT_RED in game.colours_in(s, 6, 199, 101, 210))
        game.hold_on(*IDEAL, until=lambda s: game.surface_pixel(s, 168, 155) == BLACK,
                     timeout=10)
        game.click_at(20, 20, button=3)
        game.ends_at_once(self)

        opened = opens.opened()
        self.assertIn((own, "marutawari.exe"), opened, "the watch sees wine open the game")
        read_there = sorted({name for folder, name in opened if folder == working})
        self.assertEqual(read_there, [], "files opened in the working folder")


if __name__ == "__main__":
    unittest.main()
