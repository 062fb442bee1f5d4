/*
 * Derives outline pictures from a picture converted to 32-bit ARGB. getHollowImage clears the
 * inside of each area of one colour and keeps its edge pixels. getStrokeImage paints, in a given
 * colour, each pixel that sits beside a visible pixel of a different value. Both read from an
 * unchanged source and write into a copy, so earlier changes never affect later tests.
 */
#include "koutline.h"

namespace {

QImage AsArgb32(const QImage& image)
{
    return image.format() == QImage::Format_ARGB32 ? image
                                                   : image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

bool isHollow(const QImage& image, int x, int y)
{
    const int width = image.width();
    const int height = image.height();
    // Pixels in the first row or column, or outside the picture, are never hollow.
    if (x <= 0 || x >= width || y <= 0 || y >= height)
        return false;
    const QRgb p = image.pixel(x, y);
    // x and y are at least 1 here, so left and above always exist.
    if (image.pixel(x - 1, y) != p || image.pixel(x, y - 1) != p)
        return false;
    // On the last column or row the missing neighbour is simply not compared.
    if (x + 1 < width && image.pixel(x + 1, y) != p)
        return false;
    if (y + 1 < height && image.pixel(x, y + 1) != p)
        return false;
    return true;
}

QImage getHollowImage(const QImage& image)
{
    if (image.isNull())
        return image;
    const QImage source = AsArgb32(image);
    QImage result = source.copy();
    for (int x = 0; x < source.width(); ++x) {
        for (int y = 0; y < source.height(); ++y) {
            const QRgb p = reinterpret_cast<const QRgb*>(source.constScanLine(y))[x];
            // Fully transparent pixels are left as they are, even inside a uniform area.
            if (qAlpha(p) != 0 && isHollow(source, x, y))
                reinterpret_cast<QRgb*>(result.scanLine(y))[x] = 0;
        }
    }
    return result;
}

QImage getStrokeImage(const QImage& image, const QColor& color)
{
    if (image.isNull())
        return image;
    const QImage source = AsArgb32(image);
    QImage result = source.copy();
    const QRgb stroke = color.rgba();
    const int width = source.width();
    const int height = source.height();
    const auto at = [&source](int x, int y) {
        return reinterpret_cast<const QRgb*>(source.constScanLine(y))[x];
    };
    const auto paintIfDiffers = [&](int x, int y, QRgb p) {
        if (x >= 0 && x < width && y >= 0 && y < height && at(x, y) != p)
            reinterpret_cast<QRgb*>(result.scanLine(y))[x] = stroke;
    };
    // Starting at 1 skips the first row and column as centres, though those pixels can still be
    // painted as neighbours.
    for (int x = 1; x < width; ++x) {
        for (int y = 1; y < height; ++y) {
            const QRgb p = at(x, y);
            if (qAlpha(p) == 0)
                continue;
            // For example, an opaque pixel beside a transparent one paints the transparent one, so
            // the stroke grows outward by one pixel; a border between two colours is painted on
            // both sides.
            paintIfDiffers(x - 1, y, p);
            paintIfDiffers(x + 1, y, p);
            paintIfDiffers(x, y - 1, p);
            paintIfDiffers(x, y + 1, p);
        }
    }
    return result;
}
