"""Servers a test needs that a machine may not be able to start (a Wayland
compositor, a sound server): the test is skipped there with the cause, unless
the environment says it must run, as CI does."""

import os


def started_or_skipped(test, start, unavailable, required_by, what):
    """What `start()` makes, closed after `test`. Where it raises
    `unavailable`, the test is skipped saying `what` and the cause, unless the
    environment variable `required_by` is set: then it fails."""
    try:
        made = start()
    except unavailable as e:
        if os.environ.get(required_by):
            raise
        test.skipTest(f"{what}: {e}")
    test.addCleanup(made.close)
    return made
