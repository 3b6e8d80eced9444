"""The X server's pointer, read and moved through Xlib in this process, with
no program started per call: fast enough to see when the game throws it."""

import threading
import time

from x_display import XDisplay


class Pointer(XDisplay):
    """Read as the X server has it, and warped without a motion of the mouse."""

    def read(self):
        return self.pointer()

    def move(self, point):
        self.lib.XWarpPointer(self.display, 0, self.root, 0, 0, 0, 0, *point)
        self.lib.XSync(self.display, 0)


class ThrowWatch:
    """Notes, about every half millisecond, each time the pointer leaves
    `target` (a throw): `throws` holds the wall times (time.time())."""

    def __init__(self, display, target):
        self.pointer = Pointer(display)
        self.target = tuple(target)
        self.throws = []
        self.running = True
        self.thread = threading.Thread(target=self._watch, daemon=True)
        self.thread.start()

    def _watch(self):
        was = self.pointer.read()
        while self.running:
            now = self.pointer.read()
            if now != was and was == self.target:
                self.throws.append(time.time())
            was = now
            time.sleep(0.0005)

    def stop(self):
        self.running = False
        self.thread.join(timeout=5)
        self.pointer.close()
        return self.throws
