"""Writes a small TrueType font, "Orlumen Icons", with the few glyphs that Qt's Windows 11 style
draws from Windows 11's icon font, which Wine lacks: chevrons for drop-downs and scroll bars and
the check mark, at the same code points. Only the Windows pictures use it, taken under Wine.
Usage: /usr/bin/python3 icon_font.py OUT.ttf   (Debian's python3-fontforge)"""

import sys

import fontforge

EM = 1000
STROKE = 90  # the chevrons' line width, in font units


def chevron(glyph, points):
    """A polyline through the points, stroked STROKE wide."""
    pen = glyph.glyphPen()
    pen.moveTo(points[0])
    for p in points[1:]:
        pen.lineTo(p)
    pen.endPath()  # an open path, stroked below
    pen = None  # the outline is written into the glyph when its pen goes
    glyph.stroke("circular", STROKE, "round", "round")


def main(out):
    font = fontforge.font()
    font.familyname = font.fontname = font.fullname = "Orlumen Icons"
    font.em = EM
    font.ascent, font.descent = 800, 200
    low, mid, high = 300, 500, 700
    shapes = {
        0xE70D: [(200, high - 100), (500, low), (800, high - 100)],  # ChevronDown
        0xE70E: [(200, low + 100), (500, high), (800, low + 100)],  # ChevronUp
        0xEDDB: [(300, low + 150), (500, high - 50), (700, low + 150)],  # CaretUpSolid8
        0xEDDC: [(300, high - 150), (500, low + 50), (700, high - 150)],  # CaretDownSolid8
        0xEDD9: [(600, low), (400, mid), (600, high)],  # CaretLeftSolid8
        0xEDDA: [(400, low), (600, mid), (400, high)],  # CaretRightSolid8
        0xE73E: [(180, mid), (400, low + 20), (820, high)],  # CheckMark
    }
    for code, points in shapes.items():
        glyph = font.createChar(code)
        chevron(glyph, points)
        glyph.width = EM
    font.generate(out)


if __name__ == "__main__":
    main(sys.argv[1])
