"""Pictures of the screen against the desktop's: the tolerance the page's
tests allow for text edges (another font engine antialiases them in other
greys, a curve's edge may land a pixel apart)."""

import subprocess


def pixels(path):
    """(width, height, RGB bytes) of a picture file, through ImageMagick."""
    data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True,
                          check=True, timeout=120).stdout
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True,
                          check=True, timeout=60).stdout.decode().split()
    return int(size[0]), int(size[1]), data


def differences(picture, desktop):
    """What keeps the picture from being the desktop's within the tolerance
    (an empty list when nothing does): uniform patches (5 x 5) exactly the
    desktop's, every inked 32 x 32 cell inked too in a near colour (its
    darkest ink looked for within one pixel round the cell on the desktop),
    fewer than 1 % of all pixels far off. The second value is the number of
    pixels far off."""
    (w, h, a), (w2, h2, b) = picture, desktop
    if (w, h) != (w2, h2):
        return [f"{w}x{h}, the desktop {w2}x{h2}"], 0
    pa = [(a[i] << 16) | (a[i + 1] << 8) | a[i + 2] for i in range(0, len(a), 3)]
    pb = [(b[i] << 16) | (b[i + 1] << 8) | b[i + 2] for i in range(0, len(b), 3)]
    near = lambda p, q: all(abs(((p >> s) & 255) - ((q >> s) & 255)) <= 64 for s in (16, 8, 0))
    problems = []
    far = sum(1 for p, q in zip(pa, pb) if p != q and not near(p, q))
    if far >= 0.01 * w * h:
        problems.append(f"{far} pixels differ clearly from the desktop's")
    R = 2
    for y in range(R, h - R):
        row = y * w
        for x in range(R, w - R):
            c = pb[row + x]
            if pa[row + x] == c:
                continue
            if all(pb[(y + dy) * w + x + dx] == c for dy in range(-R, R + 1) for dx in range(-R, R + 1)):
                problems.append(f"pixel ({x}, {y}) is #{pa[row + x]:06x}, on the desktop #{c:06x}")
                if len(problems) > 10:
                    return problems, far
    lum = lambda c: 299 * (c >> 16) + 587 * ((c >> 8) & 255) + 114 * (c & 255)
    cell = 32

    def ink(picture, x0, y0, x1, y1):
        n, darkest = 0, 0xFFFFFF
        for y in range(max(y0, 0), min(y1, h)):
            for x in range(max(x0, 0), min(x1, w)):
                c = picture[y * w + x]
                if c != 0xFFFFFF:
                    n += 1
                    if lum(c) < lum(darkest):
                        darkest = c
        return n, darkest

    for cy in range(0, h, cell):
        for cx in range(0, w, cell):
            dn, dd = ink(pb, cx, cy, cx + cell, cy + cell)
            if dn < 8:
                continue
            wn, wd = ink(pa, cx, cy, cx + cell, cy + cell)
            if wn < dn / 4:
                problems.append(f"the cell at ({cx}, {cy}) has {wn} pixels of ink, the desktop {dn}")
            elif not near(wd, dd) and not near(wd, ink(pb, cx - 1, cy - 1, cx + cell + 1, cy + cell + 1)[1]):
                problems.append(f"the ink of the cell at ({cx}, {cy}) is #{wd:06x}, on the desktop #{dd:06x}")
    return problems, far
