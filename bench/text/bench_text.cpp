// Pages per second of the text kind's painter (the one its renderer and send sets use) for a
// 1920 x 1080 area of 40-pixel text: laying out a long text into pages, then drawing every page,
// for about 3 s each way. Prints "figure: value unit" lines, the headline last.

#include "ktextnode.h"
#include "ktextpainter.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>

using namespace Ky;
using Ky::KTextPlugin::KTextNode;
using Ky::KTextPlugin::KTextPainter;

namespace {

const QSize kArea(1920, 1080);
constexpr int kLines = 400; // about 17 pages of 24 lines

QString LongText()
{
    QStringList lines;
    for (int i = 0; i < kLines; ++i)
        lines << QStringLiteral("Line %1: the quick brown fox jumps over the lazy dog 0123456789 "
                                "价格 今日 开门")
                     .arg(i + 1);
    return lines.join(QLatin1Char('\n'));
}

// Draws every page of the node's text as often as fits in about 3 s; pages per second.
double PagesPerSecond(const KTextNode& node, int* pageCount)
{
    QElapsedTimer clock;
    clock.start();
    int pages = 0;
    qint64 checksum = 0;
    while (clock.elapsed() < 3000) {
        const KTextPainter painter(node, kArea);
        const int count = painter.PageCount();
        *pageCount = count;
        for (int page = 0; page < count; ++page) {
            const QImage image = painter.Page(page);
            checksum += image.pixel(page % image.width(), 0);
            ++pages;
        }
    }
    std::printf("pages drawn: %d (checksum %lld)\n", pages, checksum);
    return pages * 1000.0 / clock.elapsed();
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    KTextNode node;
    node.SetHtmlText(KTextNode::StyledHtml(LongText(), 40, QColor(255, 40, 20)));

    int pages = 0;
    QElapsedTimer layout;
    layout.start();
    const int count = KTextPainter(node, kArea).PageCount();
    std::printf("layout of %d lines into %d pages: %lld ms\n", kLines, count,
                qint64(layout.elapsed()));

    node.SetUseStroke(1);
    node.SetStrokeColor(int(0xFFFFFFFF));
    const double outlined = PagesPerSecond(node, &pages);
    std::printf("outlined 40 px text, 1920 x 1080: %.1f pages/s\n", outlined);
    node.SetUseStroke(0);
    const double plain = PagesPerSecond(node, &pages);
    std::printf("pages per text: %d\n", pages);
    std::printf("40 px text, 1920 x 1080: %.1f pages/s\n", plain);
    return 0;
}
