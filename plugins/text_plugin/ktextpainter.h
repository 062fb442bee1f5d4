#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <memory>

class QTextDocument;

namespace Ky::KTextPlugin {

class KTextNode;

// Draws a text content at the real pixel size of its area: static pages, or the strip that
// scrolls and the frames cut from it. Letters are drawn without antialiasing, so every LED is
// either lit in the letter's colour or not (blended fringes look blurred on a sign), and so
// hollow letters and outlines see uniformly coloured shapes.
class KTextPainter
{
public:
    // size: the area's pixel size; the node's own Size() when empty.
    explicit KTextPainter(const KTextNode& node, const QSize& size = QSize());
    ~KTextPainter();

    QSize size() const { return m_size; }
    int PageCount() const;
    // A page of the area's size on the background; blank past the last page.
    QImage Page(int index) const;

    // The whole text for scrolling: one line as high as the area (left), or the text wrapped
    // to the area's width (up); on the background.
    QImage Strip() const;
    // Pixels the text moves in one pass.
    int ScrollPeriod() const;
    // What the area shows after the text has moved by offset pixels.
    QImage Frame(const QImage& strip, int offset) const;

private:
    std::unique_ptr<QTextDocument> Document(bool singleLine) const;
    // Letters on transparent pixels become hollow or outlined, then go on the background.
    QImage Finish(const QImage& letters) const;

    QString m_html;
    QSize m_size;
    int m_direction = 0;
    int m_align = 1;
    bool m_joined = false;
    bool m_transparent = false;
    bool m_hollow = false;
    bool m_stroke = false;
    QColor m_background;
    QColor m_outline;
};

} // namespace Ky::KTextPlugin
