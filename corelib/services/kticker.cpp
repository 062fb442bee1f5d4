/*
 * A label whose text scrolls left in a loop when wider than the widget, and which can blank itself
 * after a set time. One timer moves the text 5 pixels every 30 ms by scrolling the widget and
 * advancing m_offset; a second, set by set_show_time, replaces the text with blanks when it fires.
 * UpdateScrolling starts or stops the scroll timer whenever text, size or visibility changes.
 */
#include "kticker.h"

#include <QPainter>
#include <QTimerEvent>

namespace Ky {

namespace {
constexpr int kScrollInterval = 30;
constexpr int kScrollStep = 5;
} // namespace

KTicker::KTicker(QWidget* parent) : QWidget(parent)
{
}

int KTicker::TextWidth() const
{
    return fontMetrics().horizontalAdvance(m_text);
}

void KTicker::UpdateScrolling()
{
    if (TextWidth() > width()) {
        // Replace a running timer rather than adding a second one.
        if (m_scrollTimer)
            killTimer(m_scrollTimer);
        m_scrollTimer = startTimer(kScrollInterval);
    } else {
        if (m_scrollTimer) {
            killTimer(m_scrollTimer);
            m_scrollTimer = 0;
        }
        m_offset = 0;
    }
}

void KTicker::setText(const QString& text)
{
    m_text = text;
    UpdateScrolling();
    update();
    updateGeometry();
}

void KTicker::set_show_time(int ms)
{
    m_showTime = ms;
    if (m_showTimer) {
        killTimer(m_showTimer);
        m_showTimer = 0;
    }
    // -1 means show indefinitely; any other negative becomes 0, so the text is blanked at the next
    // timer event.
    if (ms != -1)
        m_showTimer = startTimer(qMax(0, ms));
}

QSize KTicker::sizeHint() const
{
    return fontMetrics().size(Qt::TextSingleLine, m_text);
}

void KTicker::showEvent(QShowEvent*)
{
    UpdateScrolling();
}

void KTicker::hideEvent(QHideEvent*)
{
    if (m_scrollTimer) {
        killTimer(m_scrollTimer);
        m_scrollTimer = 0;
    }
}

void KTicker::resizeEvent(QResizeEvent*)
{
    UpdateScrolling();
    update();
}

void KTicker::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_showTimer) {
        killTimer(m_showTimer);
        m_showTimer = 0;
        setText(QStringLiteral("       ")); // seven blanks clear the visible text
        return;
    }
    if (event->timerId() != m_scrollTimer)
        return;
    m_offset += kScrollStep;
    // Wraps after one full text width, e.g. a 200-pixel text returns to offset 0 after 40 ticks,
    // when the repeated copy stands where the first one began.
    if (m_offset >= TextWidth())
        m_offset = 0;
    // scroll shifts the existing pixels and repaints only the uncovered strip, which paintEvent
    // fills at the current offset.
    scroll(-kScrollStep, 0);
}

void KTicker::paintEvent(QPaintEvent*)
{
    const int textWidth = TextWidth();
    if (textWidth < 1)
        return;
    QPainter painter(this);
    // A text that fits stands once; only a running text repeats, so its tail is followed by
    // its head without a gap.
    if (!m_scrollTimer && textWidth <= width()) {
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, m_text);
        return;
    }
    for (int x = -m_offset; x < width(); x += textWidth)
        painter.drawText(QRect(x, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter,
                         m_text);
}

} // namespace Ky
