/*
 * Reads the text node's attributes with the defaults of a new text, stores settings while asking
 * players to restart, writes the HTML of a new text, exports the rendered pages as PNG files named
 * by their MD5, and works out the play length. Generator and Duration both build a KTextPainter
 * from the node's current attributes, so the exported images, the length and the preview follow
 * the same layout.
 */
#include "ktextnode.h"

#include "kmediafile.h"
#include "ktextpainter.h"
#include "scenerender.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QSaveFile>

#include <climits>

namespace Ky::KTextPlugin {

namespace {
// Key under which the page files and their digests are stored and read back.
const QString kPages = QStringLiteral("Pages");
constexpr int kDefaultPixelSize = 16;
} // namespace

int KTextNode::Int(const char* key, int fallback) const
{
    const QString name = QString::fromLatin1(key);
    return HaveAttribute(name) ? GetAttributeToInt(name) : fallback;
}

KTextNode::Direction KTextNode::GetDirection() const
{
    // Any stored number other than 1 or 2 reads as static pages.
    const int value = Int("ScrollDirection", Pages);
    return value == ScrollLeft || value == ScrollUp ? Direction(value) : Pages;
}

QString KTextNode::PlayMode() const
{
    // Anything other than "ByTime", including a missing value, counts passes.
    return GetPlayType() == ByTime() ? ByTime() : ByCount();
}

QColor KTextNode::BackgroundColor() const
{
    // Colours are kept as the int of a QRgb with alpha; a node without one shows black.
    return HaveAttribute(QStringLiteral("EditBgColor")) ? QColor::fromRgba(QRgb(GetEditBgColor()))
                                                        : QColor(Qt::black);
}

QColor KTextNode::OutlineColor() const
{
    return HaveAttribute(QStringLiteral("StrokeColor")) ? QColor::fromRgba(QRgb(GetStrokeColor()))
                                                        : QColor(Qt::white);
}

void KTextNode::SetEffect(const char* key, int value)
{
    SetAttribute(QString::fromLatin1(key), value);
    SetReStartPlay();
}

void KTextNode::SetDirection(Direction direction)
{
    SetAttribute(QStringLiteral("ScrollDirection"), int(direction));
    // Only left scrolling draws the text on a single line.
    SetSingleMode(direction == ScrollLeft);
    SetReDrawImage(true);
    SetReDrawImage();
    SetReStartPlay();
}

QString KTextNode::StyledHtml(const QString& text, int pixelSize, const QColor& color)
{
    // Escaping keeps characters such as < and & as text, and newlines become breaks; e.g. "a<b\nc"
    // at 16 px in red gives <p style="font-size:16px; color:#ff0000;">a&lt;b<br/>c</p>.
    QString body = text.toHtmlEscaped();
    body.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    return QStringLiteral("<p style=\"font-size:%1px; color:%2;\">%3</p>")
        .arg(pixelSize)
        .arg(color.name(), body);
}

void KTextNode::InitNewNode(const QString& text)
{
    // The name is the first 16 characters with runs of whitespace folded.
    set_name(text.left(16).simplified());
    SetHtmlText(StyledHtml(text, kDefaultPixelSize, Qt::red));
    SetAttribute(QStringLiteral("DispEffect"), 0);
    SetAttribute(QStringLiteral("DispTime"), 4);
    SetAttribute(QStringLiteral("ClearEffect"), 0);
    SetAttribute(QStringLiteral("ClearTime"), 4);
    SetAttribute(QStringLiteral("HoldTime"), 50);
    SetAttribute(QStringLiteral("ScrollDirection"), int(Pages));
    SetSpeed(30);
    SetPlayType(ByCount());
    SetByCount(1);
    SetByTime(10);
    SetContentAlign(1);
    SetEditBgColor(int(QColor(Qt::black).rgba()));
    SetTransBgColor(false);
    SetUseHollow(0);
    SetUseStroke(0);
    SetStrokeColor(int(QColor(Qt::white).rgba()));
    SetHaveSave(true);
}

QStringList KTextNode::PageFiles() const
{
    return GetFilePath(kPages);
}

void KTextNode::Generator(const QString& path, QList<KSendFileInfo>& files)
{
    const KTextPainter painter(*this);
    const bool paged = GetDirection() == Pages;
    const int count = paged ? painter.PageCount() : 1;
    SetPageCount(count);
    QStringList names;
    QStringList digests;
    const QString dir = MediaFile::DirectoryOf(path);
    for (int i = 0; i < count; ++i) {
        // One page at a time, so a long text never holds all its pages in memory.
        const QImage image = paged ? painter.Page(i) : painter.Strip();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The file is named by the MD5 of its PNG bytes, so equal pages share one file, and a file
        // already present is not written again.
        const QString md5 =
            QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
        const QString target = dir + md5 + QStringLiteral(".png");
        bool written = QFileInfo::exists(target);
        if (!written) {
            // QSaveFile writes to a temporary file and replaces the target only on commit, so a
            // failed write leaves no partial PNG.
            QSaveFile file(target);
            written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
                      file.commit();
        }
        // A page that could not be written is listed without a digest, so the generation
        // fails instead of sending a set without it.
        files.append({target, written ? md5 : QString()});
        names.append(written ? target : QString());
        digests.append(written ? md5 : QString());
    }
    SetFilePath(kPages, names, digests);
    SetReDrawImage(false);
}

// Milliseconds. Scrolling by time is seconds times 1000; by count one pass is period pixels over
// speed, e.g. 600 px at 30 px/s gives 20000 ms, times the passes. Pages each take their entry
// effect plus hold (tenths times 100), and the clear effect comes once at the end; e.g. 3 pages
// with a 500 ms effect and hold 50 give 3 × 5500 ms plus the clear. The 64-bit sums are capped at
// INT_MAX.
int KTextNode::Duration()
{
    const QSize size = Size();
    const KTextPainter painter(*this);
    if (GetDirection() != Pages) {
        if (PlayMode() == ByTime())
            return PlaySeconds() * 1000;
        const qint64 pass = qint64(painter.ScrollPeriod()) * 1000 / ScrollSpeed();
        return int(qMin<qint64>(INT_MAX, pass * Passes()));
    }
    const qint64 pages = qMax(1, painter.PageCount());
    const qint64 page =
        GeteffectDuration(size.width(), size.height(), GetDispEffect(), GetDispTime()) +
        qint64(GetHoldTime()) * 100;
    const qint64 clear =
        GeteffectDuration(size.width(), size.height(), GetClearEffect(), GetClearTime());
    return int(qMin<qint64>(INT_MAX, pages * page + clear));
}

} // namespace Ky::KTextPlugin
