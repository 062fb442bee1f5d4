#include "ktextpainter.h"

#include "koutline.h"
#include "ktextnode.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace Ky::KTextPlugin {

namespace {
// Bounds the strip so a huge text cannot ask for an image the service refuses.
constexpr int kMaxStrip = 8192;
} // namespace

KTextPainter::KTextPainter(const KTextNode& node, const QSize& size)
    : m_html(node.GetHtmlText()),
      m_size(size.isEmpty() ? const_cast<KTextNode&>(node).Size() : size),
      m_direction(node.GetDirection()),
      m_align(node.HaveAttribute(QStringLiteral("ContentAlign")) ? node.GetContentAlign() : 1),
      m_joined(node.GetHeadCloseToTail() != 0), m_transparent(node.GetTransBgColor()),
      m_hollow(node.GetUseHollow() != 0), m_stroke(node.GetUseStroke() != 0),
      m_background(node.BackgroundColor()), m_outline(node.OutlineColor())
{
    if (m_size.isEmpty())
        m_size = QSize(1, 1);
}

KTextPainter::~KTextPainter() = default;

std::unique_ptr<QTextDocument> KTextPainter::Document(bool singleLine) const
{
    auto doc = std::make_unique<QTextDocument>();
    QFont font = doc->defaultFont();
    font.setStyleStrategy(QFont::NoAntialias);
    doc->setDefaultFont(font);
    doc->setDocumentMargin(0);
    doc->setHtml(m_html);
    // The default font's strategy does not reach fragments that name their own font.
    QTextCursor all(doc.get());
    all.select(QTextCursor::Document);
    QTextCharFormat crisp;
    crisp.setFontStyleStrategy(QFont::NoAntialias);
    all.mergeCharFormat(crisp);
    if (singleLine) {
        // One line: the paragraphs follow each other, separated by a blank.
        for (QTextBlock block = doc->lastBlock(); block.isValid() && block != doc->firstBlock();
             block = block.previous()) {
            QTextCursor cursor(block);
            cursor.deletePreviousChar();
            cursor.insertText(QStringLiteral(" "));
        }
        QTextOption option = doc->defaultTextOption();
        option.setWrapMode(QTextOption::NoWrap);
        doc->setDefaultTextOption(option);
    } else {
        doc->setTextWidth(m_size.width());
    }
    return doc;
}

int KTextPainter::PageCount() const
{
    if (m_direction != KTextNode::Pages)
        return 1;
    auto doc = Document(false);
    doc->setPageSize(QSizeF(m_size));
    return qMax(1, doc->pageCount());
}

QImage KTextPainter::Finish(const QImage& letters) const
{
    QImage shaped = letters;
    if (m_hollow)
        shaped = getHollowImage(shaped);
    if (m_stroke)
        shaped = getStrokeImage(shaped, m_outline);
    QImage result(shaped.size(), QImage::Format_ARGB32);
    result.fill(m_transparent ? QColor(Qt::transparent) : m_background);
    QPainter painter(&result);
    painter.drawImage(0, 0, shaped);
    return result;
}

QImage KTextPainter::Page(int index) const
{
    auto doc = Document(false);
    doc->setPageSize(QSizeF(m_size));
    const int pages = qMax(1, doc->pageCount());
    QImage letters(m_size, QImage::Format_ARGB32);
    letters.fill(Qt::transparent);
    if (index < 0 || index >= pages)
        return Finish(letters);
    QPainter painter(&letters);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    int top = index * m_size.height();
    if (pages == 1) {
        // A text that fits is placed by the vertical alignment.
        // (The paged layout reports whole pages as its size, so measure the last block.)
        const QRectF last = doc->documentLayout()->blockBoundingRect(doc->lastBlock());
        const int used = int(std::ceil(last.bottom()));
        const int free = qMax(0, m_size.height() - used);
        top -= m_align == 0 ? 0 : m_align == 2 ? free : free / 2;
    }
    painter.translate(0, -top);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, index * m_size.height(), m_size.width(), m_size.height());
    painter.setClipRect(context.clip);
    doc->documentLayout()->draw(&painter, context);
    painter.end();
    return Finish(letters);
}

QImage KTextPainter::Strip() const
{
    const bool left = m_direction == KTextNode::ScrollLeft;
    auto doc = Document(left);
    const QSizeF natural = doc->documentLayout()->documentSize();
    const QSize stripSize =
        left ? QSize(qBound(1, int(std::ceil(doc->idealWidth())), kMaxStrip), m_size.height())
             : QSize(m_size.width(), qBound(1, int(std::ceil(natural.height())), kMaxStrip));
    QImage letters(stripSize, QImage::Format_ARGB32);
    letters.fill(Qt::transparent);
    QPainter painter(&letters);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    if (left) // the line sits in the middle of the area's height
        painter.translate(0, (m_size.height() - int(std::ceil(natural.height()))) / 2);
    doc->drawContents(&painter);
    painter.end();
    return Finish(letters);
}

int KTextPainter::ScrollPeriod() const
{
    const QImage strip = Strip();
    const bool left = m_direction == KTextNode::ScrollLeft;
    const int length = left ? strip.width() : strip.height();
    // Joined: the head follows the tail at once. Otherwise the text comes in from one edge
    // and leaves the area completely before it comes again.
    return length + (m_joined ? 0 : (left ? m_size.width() : m_size.height()));
}

QImage KTextPainter::Frame(const QImage& strip, int offset) const
{
    const bool left = m_direction == KTextNode::ScrollLeft;
    const int length = left ? strip.width() : strip.height();
    const int extent = left ? m_size.width() : m_size.height();
    const int period = length + (m_joined ? 0 : extent);
    QImage frame(m_size, QImage::Format_ARGB32);
    frame.fill(m_transparent ? QColor(Qt::transparent) : m_background);
    if (period <= 0 || strip.isNull())
        return frame;
    // Where the head of the text is now: joined text starts at the edge it leaves from,
    // other text comes in from the far edge.
    const int start = m_joined ? 0 : extent;
    int head = start - int(qint64(offset) % period);
    while (head > 0)
        head -= period;
    QPainter painter(&frame);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int at = head; at < extent; at += period) {
        if (at + length <= 0)
            continue;
        if (left)
            painter.drawImage(at, 0, strip);
        else
            painter.drawImage(0, at, strip);
    }
    return frame;
}

} // namespace Ky::KTextPlugin
