"""How every benchmark module prints its figures, alone or together."""

import os
import sys


def print_figures(rows):
    """One (name, value) pair a line, the values in one column."""
    width = max((len(name) for name, _ in rows), default=0)
    for name, value in rows:
        print(f"{name.ljust(width)}  {value}")


def run_alone(figures):
    """A module run by itself: BUILD_DIR from the command line, one desktop."""
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "harness"))
    from desktop import Desktop

    build = sys.argv[1] if len(sys.argv) > 1 else "build/ci"
    with Desktop() as desktop:
        print_figures(figures(desktop, build))
