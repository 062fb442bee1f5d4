#pragma once

#include "kcore_global.h"

#include <QColor>
#include <QImage>

// Hollow and outlined letters: turn a picture of shapes on a transparent background (typically
// rendered text) into the one-pixel rims of its shapes, or add a one-pixel outline around them.
// Pixels in the first row and column never count as inside, so shapes that touch the left or
// top edge keep their pixels there.

// True when (x, y) lies inside the image but not in its first row or column, and equals each of
// its four neighbours that lie inside the image.
KCORE_EXPORT bool isHollow(const QImage& image, int x, int y);
// The image with every non-transparent pixel that isHollow made transparent: what stays is the
// rim of each uniformly coloured shape. A null image comes back unchanged.
KCORE_EXPORT QImage getHollowImage(const QImage& image);
// The image with a one-pixel outline of color around every shape: each neighbour of a
// non-transparent pixel that differs from it is painted. A null image comes back unchanged.
KCORE_EXPORT QImage getStrokeImage(const QImage& image, const QColor& color);
