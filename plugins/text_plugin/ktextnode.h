#pragma once

#include "ktexteffectnode.h"

#include <QColor>

namespace Ky::KTextPlugin {

// A text content. Besides the text settings of its base it keeps the entry and exit effects
// of its pages (the keys of the picture kinds) and how it moves:
//   "ScrollDirection" 0 static pages, 1 scrolling left on one line, 2 scrolling up;
//   "Speed" pixels per second of the scrolling text;
//   "PlayType" "ByCount" (the text scrolls "ByCount" passes) or "ByTime" ("ByTime" seconds);
//   "HeadCloseToTail" 1: the scrolling text follows its own tail without a gap;
//   "ContentAlign" vertical place of a one-page text: 0 top, 1 middle, 2 bottom;
//   "HoldTime" tenths of a second each page stays.
// Values a node does not carry read as the defaults of a new text.
class KTextNode : public KTextEffectNode
{
    Q_OBJECT
public:
    enum Direction { Pages = 0, ScrollLeft = 1, ScrollUp = 2 };

    static QString TypeName() { return QStringLiteral("KY_Text_Plugin"); }
    static QString ByCount() { return QStringLiteral("ByCount"); }
    static QString ByTime() { return QStringLiteral("ByTime"); }

    QString Type() override { return TypeName(); }

    // The rendered pages (or the scrolling strip) as PNG files under their digests, so the
    // controller shows exactly what the preview shows; listed under "Pages".
    void Generator(const QString& path, QList<KSendFileInfo>& files) override;
    int Duration() override;

    // A new text with the defaults below and the given words.
    void InitNewNode(const QString& text);
    // The rich text of plain words in one style, as the editor would store it.
    static QString StyledHtml(const QString& text, int pixelSize, const QColor& color);

    int GetDispEffect() const { return Int("DispEffect", 0); }
    int GetDispTime() const { return Int("DispTime", 4); }
    int GetClearEffect() const { return Int("ClearEffect", 0); }
    int GetClearTime() const { return Int("ClearTime", 4); }
    int GetHoldTime() const { return Int("HoldTime", 50); }
    Direction GetDirection() const;
    int ScrollSpeed() const { return qMax(1, Int("Speed", 30)); }
    QString PlayMode() const;
    int Passes() const { return qMax(1, Int("ByCount", 1)); }
    int PlaySeconds() const { return qMax(1, Int("ByTime", 10)); }
    QColor BackgroundColor() const;
    QColor OutlineColor() const;

    // Each setter stores its value and asks the players to start over.
    void SetEffect(const char* key, int value);
    void SetDirection(Direction direction);

    QStringList PageFiles() const;

private:
    int Int(const char* key, int fallback) const;
};

} // namespace Ky::KTextPlugin
