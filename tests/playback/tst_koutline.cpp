/*
 * Tests getHollowImage, getStrokeImage and isHollow from koutline on tiny pictures written as
 * character rows. Picture turns the rows into an ARGB32 image, the functions run on it, and Rows
 * turns the result back into characters, so a failure prints the expected and actual pictures side
 * by side. outlines is driven by rows of source, hollow and stroke pictures. The remaining tests
 * pin down isHollow at and beyond the borders, null input, and input in another pixel format.
 */
#include "koutline.h"
#include "ktestmain.h"

// Hollow and outlined letters on pictures written as rows of characters: '.' transparent,
// 'R' and 'G' two opaque colours, 'S' the outline colour.
namespace {

const QRgb kRed = qRgba(255, 0, 0, 255);
const QRgb kGreen = qRgba(0, 200, 0, 255);
const QRgb kStroke = qRgba(0, 0, 255, 255);

// Width comes from the first row and height from the row count, so every row must be as long as
// the first. Any character other than 'R', 'G' or 'S', including '.', becomes 0u, which is fully
// transparent.
QImage Picture(const QStringList& rows)
{
    QImage image(int(rows.value(0).size()), int(rows.size()), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QChar c = rows[y][x];
            // setPixel on an ARGB32 image stores the value as given, so Rows can later match the
            // same constants exactly.
            image.setPixel(x, y, c == 'R' ? kRed : c == 'G' ? kGreen : c == 'S' ? kStroke : 0u);
        }
    }
    return image;
}

QStringList Rows(const QImage& image)
{
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // '?' marks any value that is none of the four known ones, for example a blended or
            // premultiplied colour, so it shows up in the compared text instead of passing
            // silently.
            row += p == kRed ? 'R' : p == kGreen ? 'G' : p == kStroke ? 'S' : p == 0u ? '.' : '?';
        }
        rows.append(row);
    }
    return rows;
}

} // namespace

class TestKOutline : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void outlines_data();
    void outlines();
    void isHollowOutsideTheInnerPart_data();
    void isHollowOutsideTheInnerPart();
    void nullImagesComeBackUnchanged();
    void otherFormatsAreConverted();
};

// Each row gives the source, the expected getHollowImage result and the expected getStrokeImage
// result, all of one size.
void TestKOutline::outlines_data()
{
    QTest::addColumn<QStringList>("source");
    QTest::addColumn<QStringList>("hollow");
    QTest::addColumn<QStringList>("stroke");
    // Only the centre (2,2) has opaque pixels on all four sides, so it alone is cleared. The
    // stroke goes on the transparent pixels directly left, right, above and below the square, not
    // on the diagonal corners.
    QTest::newRow("square in the middle: centre cleared, sides outlined, corners not")
        << QStringList{".....", ".RRR.", ".RRR.", ".RRR.", "....."}
        << QStringList{".....", ".RRR.", ".R.R.", ".RRR.", "....."}
        << QStringList{".SSS.", "SRRRS", "SRRRS", "SRRRS", ".SSS."};
    // (1,1) is the only pixel with four opaque neighbours. Row 0 and column 0 get no stroke, while
    // column 3 and row 3 beside the inner pixels do.
    QTest::newRow("touching the left and top edges: nothing there")
        << QStringList{"RRR.", "RRR.", "RRR.", "...."}
        << QStringList{"RRR.", "R.R.", "RRR.", "...."}
        << QStringList{"RRR.", "RRRS", "RRRS", ".SS."};
    // The right and bottom edges have no such exception: missing neighbours do not count.
    QTest::newRow("whole picture: only the first row and column stay")
        << QStringList{"RRR", "RRR", "RRR"} << QStringList{"RRR", "R..", "R.."}
        << QStringList{"RRR", "RRR", "RRR"};
    // Neither pixel is cleared, since each has a transparent neighbour. In the stroke image both R
    // and G turn into S.
    QTest::newRow("two colours side by side: each outlines the other")
        << QStringList{"....", ".RG.", "...."} << QStringList{"....", ".RG.", "...."}
        << QStringList{".SS.", "SSSS", ".SS."};
    // A lone pixel has no opaque neighbour, so it stays in the hollow image and gets a plus-shaped
    // stroke.
    QTest::newRow("single pixel") << QStringList{"...", ".R.", "..."}
                                  << QStringList{"...", ".R.", "..."}
                                  << QStringList{".S.", "SRS", ".S."};
}

void TestKOutline::outlines()
{
    QFETCH(QStringList, source);
    QFETCH(QStringList, hollow);
    QFETCH(QStringList, stroke);
    const QImage image = Picture(source);
    QCOMPARE(Rows(getHollowImage(image)), hollow);
    QCOMPARE(Rows(getStrokeImage(image, QColor::fromRgba(kStroke))), stroke);
    // Pure: the source stays as it was.
    QCOMPARE(Rows(image), source);
}

// Runs on a 3 by 3 all-red picture, where only row 0 and column 0 stay opaque when hollowed.
void TestKOutline::isHollowOutsideTheInnerPart_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("hollow");
    QTest::newRow("inside") << 1 << 1 << true;
    // (2,2) has no right or bottom neighbour, but it still counts as hollow, matching the
    // whole-picture row above.
    QTest::newRow("last column and row") << 2 << 2 << true;
    QTest::newRow("first column") << 0 << 1 << false;
    QTest::newRow("first row") << 1 << 0 << false;
    // Coordinates outside the picture give false instead of reading out of range.
    QTest::newRow("negative") << -1 << 1 << false;
    QTest::newRow("past the width") << 3 << 1 << false;
    QTest::newRow("past the height") << 1 << 3 << false;
}

void TestKOutline::isHollowOutsideTheInnerPart()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, hollow);
    QCOMPARE(isHollow(Picture({"RRR", "RRR", "RRR"}), x, y), hollow);
}

void TestKOutline::nullImagesComeBackUnchanged()
{
    QVERIFY(getHollowImage(QImage()).isNull());
    QVERIFY(getStrokeImage(QImage(), Qt::red).isNull());
}

// A premultiplied copy of the middle square from outlines_data. Both results come back as plain
// ARGB32.
void TestKOutline::otherFormatsAreConverted()
{
    QImage image = Picture({".....", ".RRR.", ".RRR.", ".RRR.", "....."})
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage hollow = getHollowImage(image);
    QCOMPARE(hollow.format(), QImage::Format_ARGB32);
    // The centre is cleared to 0 and the border keeps its exact red, as in the ARGB32 case.
    QCOMPARE(hollow.pixel(2, 2), 0u);
    QCOMPARE(hollow.pixel(1, 1), kRed);
    const QImage stroke = getStrokeImage(image, QColor(0, 0, 255, 128));
    QCOMPARE(stroke.format(), QImage::Format_ARGB32);
    // A half-transparent stroke colour comes back as the non-premultiplied value with alpha 128.
    QCOMPARE(stroke.pixel(2, 0), qRgba(0, 0, 255, 128));
}

KESTROVA_TEST_MAIN(TestKOutline)
#include "tst_koutline.moc"
