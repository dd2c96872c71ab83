"""At a display scaling other than 100 %, the installer's windows scale their designed sizes."""

import unittest

from harness import E2ETestCase, set_logical_dpi


def width(rect):
    return rect[2] - rect[0]


def height(rect):
    return rect[3] - rect[1]


class ScalingTest(E2ETestCase):
    def test_the_message_box_scales_its_design_at_150_percent(self):
        set_logical_dpi(144)
        self.addCleanup(set_logical_dpi, None)
        installer = self.start_installer("foo")
        box = self.driver.wait_window(cls="TFMessage", title="Chyba", timeout=30)
        ok = box.control("OKBtn")
        # The minimum width is three 120-pixel buttons and 100 pixels, scaled by 1.5.
        self.assertEqual(width(box.rect), 690)
        self.assertEqual((width(ok.rect), height(ok.rect)), (180, 60))
        ok.click()
        self.assertEqual(installer.wait(), 0)


if __name__ == "__main__":
    unittest.main()
