"""Every page of the wizard, in each of its four languages, at 100 %, 150 % and 200 % display
scaling on desktops of 1280×1024 and 1366×768: no control lies below the button bar or outside
the window, no caption is cut, and a page scrolls only where its content cannot fit."""

import os
import unittest

from gallery_run import DESKTOPS, SCALES, layout_report


def gallery():
    path = os.environ.get("NORVIK_GALLERY_EXE")
    if not path:
        raise RuntimeError("NORVIK_GALLERY_EXE is not set: run the end-to-end tests through ctest")
    return path


class LayoutTest(unittest.TestCase):
    def test_every_page_fits_its_window_in_every_language_scaling_and_desktop(self):
        for desktop in DESKTOPS:
            for scale in SCALES:
                with self.subTest(desktop=desktop, scale=scale):
                    report = layout_report(gallery(), scale, desktop)
                    self.assertEqual([line for line in report if line.startswith("FAULT")], [])
                    self.assertTrue(any(line.startswith("WINDOW") for line in report), report)
                    scrolling = [line for line in report if line.startswith("SCROLLS")]
                    if scale < 200:
                        # Up to 150 %, the pages close up far enough for the lower desktop too.
                        self.assertEqual(scrolling, [])
                    else:
                        # A page with little on it never scrolls.
                        self.assertFalse([line for line in scrolling if "tsJazyk" in line or "tsZaloha" in line],
                                         scrolling)


if __name__ == "__main__":
    unittest.main()
