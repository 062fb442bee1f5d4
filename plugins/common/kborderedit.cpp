/*
 * A checkable group box that edits a frame's family, pattern, tint colour, effect and speed. Each
 * widget edit goes straight to the frame through a setter. The frame's change signals call
 * Refresh, which reloads every widget with signals blocked so the reload does not write back. The
 * pattern list is rebuilt only when the family, or the single-colour family's tint, changes. Each
 * pattern entry shows a tiled preview strip. Until SetFrame attaches a frame, the box is disabled
 * and unchecked.
 */
#include "kborderedit.h"

#include "kcolorbutton.h"
#include "kframe.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPainter>
#include <QSignalBlocker>
#include <QSpinBox>

namespace Ky {

namespace {
constexpr int kStripWidth = 120;
constexpr int kStripHeight = 16;

// Picks which of the frame's three stored pattern indices belongs to the family; any family other
// than three-colour or single-colour uses the multicolour index.
int FamilyIndex(const KFrame* frame, int family)
{
    switch (family) {
    case KFrame::Tricolor:
        return frame->TricolorIndex();
    case KFrame::Purity:
        return frame->PurityIndex();
    default:
        return frame->MotleyIndex();
    }
}
} // namespace

KBorderEdit::KBorderEdit(QWidget* parent) : QGroupBox(tr("Border"), parent)
{
    setObjectName(QStringLiteral("Border"));
    setCheckable(true);
    setChecked(false);

    m_family = new QComboBox(this);
    m_family->setObjectName(QStringLiteral("FrameType"));
    // The item order must follow the family values, because the combo index goes straight to
    // SetType and FrameType is used as the index.
    m_family->addItems({tr("Multicolour"), tr("Three-colour"), tr("Single-colour")});

    m_pattern = new QComboBox(this);
    m_pattern->setObjectName(QStringLiteral("FramePattern"));
    m_pattern->setIconSize(QSize(kStripWidth, kStripHeight));
    m_pattern->setMaxVisibleItems(12);

    m_color = new KColorButton(this);
    m_color->setObjectName(QStringLiteral("PurityColor"));

    m_effect = new QComboBox(this);
    m_effect->setObjectName(QStringLiteral("FrameEffect"));
    m_effect->addItems(KFrame::EffectList());

    m_speed = new QSpinBox(this);
    m_speed->setObjectName(QStringLiteral("FrameSpeed"));
    m_speed->setRange(0, 15);

    auto* form = new QFormLayout(this);
    form->addRow(tr("Style:"), m_family);
    form->addRow(tr("Pattern:"), m_pattern);
    form->addRow(tr("Colour:"), m_color);
    form->addRow(tr("Effect:"), m_effect);
    form->addRow(tr("Speed:"), m_speed);

    connect(this, &QGroupBox::toggled, this, &KBorderEdit::OnEnable);
    connect(m_family, &QComboBox::currentIndexChanged, this, &KBorderEdit::OnFamily);
    connect(m_pattern, &QComboBox::currentIndexChanged, this, &KBorderEdit::OnPattern);
    connect(m_color, &KColorButton::ColorChosen, this, &KBorderEdit::OnColor);
    connect(m_effect, &QComboBox::currentIndexChanged, this, [this](int effect) {
        if (m_frame && effect >= 0)
            m_frame->SetEffect(effect);
    });
    connect(m_speed, &QSpinBox::valueChanged, this, [this](int speed) {
        if (m_frame)
            m_frame->SetSpeed(speed);
    });
    // Starts with no frame attached, which disables and unchecks the box.
    SetFrame(nullptr);
}

void KBorderEdit::SetFrame(KFrame* frame)
{
    // Drops only the old frame's connections to this widget.
    if (m_frame)
        disconnect(m_frame, nullptr, this, nullptr);
    m_frame = frame;
    if (m_frame) {
        connect(m_frame, &KFrame::FrameChanged, this, &KBorderEdit::Refresh);
        connect(m_frame, &KData::AttributeChanged, this, &KBorderEdit::Refresh);
    }
    setEnabled(m_frame != nullptr);
    Refresh();
}

void KBorderEdit::Refresh()
{
    // Blocking this box too keeps setChecked from emitting toggled, which would call SetEnable
    // back on the frame.
    const QSignalBlocker blockSelf(this);
    const QSignalBlocker blockFamily(m_family);
    const QSignalBlocker blockPattern(m_pattern);
    const QSignalBlocker blockEffect(m_effect);
    const QSignalBlocker blockSpeed(m_speed);
    if (!m_frame) {
        setChecked(false);
        return;
    }
    // Frame types outside 0..2 are clamped, so the family combo always gets a valid index.
    const int family = qBound(0, m_frame->FrameType(), 2);
    const QColor color = QColor::fromRgba(quint32(m_frame->PurityColor()));
    setChecked(m_frame->Enable());
    m_family->setCurrentIndex(family);
    // The pattern icons are rebuilt only when the family differs from the last fill, or when a
    // single-colour tint differs from the one they were drawn with.
    if (family != m_filledFamily || (family == KFrame::Purity && color != m_filledTint))
        FillPatterns(family);
    m_pattern->setCurrentIndex(FamilyIndex(m_frame, family));
    m_color->SetColor(color);
    m_color->setEnabled(family == KFrame::Purity);
    m_effect->setCurrentIndex(m_frame->Effect());
    m_speed->setValue(m_frame->Speed());
}

// A resource that fails to load gives a plain black strip.
QPixmap KBorderEdit::PatternPixmap(const QString& resource, const QColor& tint)
{
    QImage pattern(resource);
    QPixmap strip(kStripWidth, kStripHeight);
    strip.fill(Qt::black);
    if (pattern.isNull())
        return strip;
    pattern = pattern.convertToFormat(QImage::Format_ARGB32);
    if (tint.isValid()) {
        // Single-colour patterns are masks: lit pixels take the chosen colour.
        for (int y = 0; y < pattern.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(pattern.scanLine(y));
            for (int x = 0; x < pattern.width(); ++x) {
                // Any pixel with a grey level above 0 takes the tint, fully opaque; black pixels
                // stay black.
                if (qGray(line[x]) > 0)
                    line[x] = tint.rgb();
            }
        }
    }
    // Twice the size, so one-pixel borders can be seen; centred vertically.
    const QImage big =
        pattern.scaled(pattern.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QPainter painter(&strip);
    // Centres the pattern vertically; for example, a 4-pixel pattern becomes 8 high and is drawn
    // from y = 4 in the 16-high strip. A pattern taller than the strip starts at 0 and is cut.
    const int top = qMax(0, (kStripHeight - big.height()) / 2);
    // qMax keeps the step at least 1, so an empty image cannot stall the loop.
    for (int x = 0; x < kStripWidth; x += qMax(1, big.width()))
        painter.drawImage(x, top, big);
    return strip;
}

void KBorderEdit::FillPatterns(int family)
{
    // Only the single-colour family is tinted; an invalid colour leaves the other patterns as
    // loaded.
    const QColor tint = family == KFrame::Purity && m_frame
                            ? QColor::fromRgba(quint32(m_frame->PurityColor()))
                            : QColor();
    const QSignalBlocker block(m_pattern);
    m_pattern->clear();
    const QStringList list = KFrame::ImageList(family);
    for (int i = 0; i < list.size(); ++i) {
        // The thickness is the digit after the family letter: ":/images/M3_4.bmp".
        const int height = list.at(i).mid(10, 1).toInt();
        m_pattern->addItem(QIcon(PatternPixmap(list.at(i), tint)), tr("%1 px").arg(height),
                           list.at(i));
    }
    // Recorded so that Refresh can tell whether the list is stale.
    m_filledFamily = family;
    m_filledTint = tint;
}

void KBorderEdit::OnEnable(bool enable)
{
    if (m_frame)
        m_frame->SetEnable(enable);
}

void KBorderEdit::OnFamily(int family)
{
    if (m_frame && family >= 0)
        m_frame->SetType(family);
}

void KBorderEdit::OnPattern(int index)
{
    if (!m_frame || index < 0)
        return;
    // Writes the index to whichever of the three family indices matches the frame's current type.
    switch (m_frame->FrameType()) {
    case KFrame::Tricolor:
        m_frame->SetTricolorIndex(index);
        break;
    case KFrame::Purity:
        m_frame->SetPurityIndex(index);
        break;
    default:
        m_frame->SetMotleyIndex(index);
        break;
    }
}

void KBorderEdit::OnColor(const QColor& color)
{
    // Stores the colour's ARGB bits as a signed int, so opaque colours give negative values.
    if (m_frame)
        m_frame->SetPurityColor(int(qint32(color.rgba())));
}

} // namespace Ky
