/*
 * KSceneNode is the program-level node: its settings are text attributes under fixed keys, and the
 * display-related setters also emit signals. Its play time comes from the play mode, its size from
 * the screen above it, less a border on each side of twice the frame height. Size and frame-height
 * changes are passed on to its area children.
 */
#include "kscenenode.h"

#include "kcontrollernode.h"
#include "kframenode.h"
#include "kkeys.h"

namespace Ky {

namespace {
const QString kTimeFormat = QStringLiteral("hh:mm:ss");
const QString kPlayMode = QStringLiteral("PlayMode");
const QString kFixedTime = QStringLiteral("FixedTime");
const QString kBgMode = QStringLiteral("BgMode");
const QString kBgImage = QStringLiteral("BgImage");

const char* const kWeekDays[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                 "Friday", "Saturday", "Sunday"};
} // namespace

KSceneNode::KSceneNode()
{
    // Frame height changes of this node are relayed to every area child through
    // ON_FrameHeightChange.
    connect(this, &KFrame::FrameHeightChanged, this, &KSceneNode::ON_FrameHeightChange);
}

KLevel KSceneNode::Level()
{
    return LEVEL_PROGRAM;
}

bool KSceneNode::GlobalScene()
{
    return false;
}

int KSceneNode::Duration()
{
    // Fixed mode gives seconds times 1000, e.g. 30 s gives 30000.
    if (PlayMode() == PLAY_FIXED_TIME)
        return GetFixedTime() * 1000;
    int longest = 0;
    // Only area children count: with areas lasting 4000 and 6000 and PlayTimes 3 the result is
    // 18000.
    for (KNode* child : std::as_const(children())) {
        if (qobject_cast<KFrameNode*>(child))
            longest = qMax(longest, child->Duration());
    }
    return longest * GetPlayTimes();
}

int KSceneNode::PlayMode() const
{
    // Any stored value other than "FixedTime", a missing one included, reads as loop mode.
    return GetAttribute(kPlayMode) == kFixedTime ? PLAY_FIXED_TIME : PLAY_LOOP;
}

void KSceneNode::SetPlayMode(int mode)
{
    SetAttribute(kPlayMode, mode == PLAY_FIXED_TIME ? kFixedTime : QStringLiteral("LoopTime"));
}

int KSceneNode::GetFixedTime() const
{
    // The key is spelled "PlayeTime" here and in SetPlayeTime; both must match for stored values
    // to be found.
    return GetAttributeToInt(QStringLiteral("PlayeTime"));
}

void KSceneNode::SetPlayeTime(int seconds)
{
    SetAttribute(QStringLiteral("PlayeTime"), seconds);
}

void KSceneNode::SetFixedTime(const QTime& time)
{
    // Example: 01:02:03 is stored as 3723 seconds.
    SetPlayeTime(time.hour() * 3600 + time.minute() * 60 + time.second());
}

int KSceneNode::GetPlayTimes() const
{
    return GetAttributeToInt(QStringLiteral("PlayTimes"));
}

void KSceneNode::SetPlayTimes(int times)
{
    SetAttribute(QStringLiteral("PlayTimes"), times);
}

int KSceneNode::BgMode() const
{
    // The text "BgImage" serves both as the mode value and as the key of the image path.
    return GetAttribute(kBgMode) == kBgImage ? BG_IMAGE : BG_COLOR;
}

void KSceneNode::SetBgMode(int mode)
{
    SetAttribute(kBgMode, mode == BG_IMAGE ? kBgImage : QStringLiteral("BgColor"));
    Q_EMIT BgModeChanged(mode);
}

QColor KSceneNode::BgColor() const
{
    // QColor::fromRgb(QRgb) drops the alpha byte: the background is always opaque.
    return QColor::fromRgb(QRgb(GetAttributeToInt(QStringLiteral("BgColor"))));
}

void KSceneNode::SetBgColor(const QColor& color)
{
    SetAttribute(QStringLiteral("BgColor"), int(qint32(color.rgba())));
    Q_EMIT BgColorChanged(color);
}

QString KSceneNode::BgImage() const
{
    return GetAttribute(kBgImage);
}

void KSceneNode::SetBgImage(const QString& path)
{
    SetFilePath(kBgImage, QStringList{path}, QStringList());
    Q_EMIT BgImageChanged(path);
}

int KSceneNode::Alpha() const
{
    return GetAttributeToInt(Keys::Alpha);
}

void KSceneNode::SetAlpha(int alpha)
{
    SetAttribute(Keys::Alpha, alpha);
    Q_EMIT AlphaChanged(alpha);
}

QTime KSceneNode::GetSpaceStartTime() const
{
    // Stored as "hh:mm:ss"; text in any other form gives an invalid QTime.
    return QTime::fromString(GetAttribute(QStringLiteral("SpaceStartTime")), kTimeFormat);
}

QTime KSceneNode::GetSpaceStopTime() const
{
    return QTime::fromString(GetAttribute(QStringLiteral("SpaceStopTime")), kTimeFormat);
}

void KSceneNode::SetSpaceStartTime(const QTime& time)
{
    SetAttribute(QStringLiteral("SpaceStartTime"), time.toString(kTimeFormat));
}

void KSceneNode::SetSpaceStopTime(const QTime& time)
{
    SetAttribute(QStringLiteral("SpaceStopTime"), time.toString(kTimeFormat));
}

KSceneNode::EN_LimitMode KSceneNode::GetLimitMode() const
{
    return GetAttributeToInt(QStringLiteral("LimitMode"));
}

void KSceneNode::SetLimitMode(EN_LimitMode mode)
{
    SetAttribute(QStringLiteral("LimitMode"), mode);
}

int KSceneNode::GetLastMonth() const
{
    return GetAttributeToInt(QStringLiteral("LastMonth"));
}

void KSceneNode::SetLastMonth(int value)
{
    SetAttribute(QStringLiteral("LastMonth"), value);
}

int KSceneNode::GetHaveNeon() const
{
    return GetAttributeToInt(QStringLiteral("HaveNeon"));
}

void KSceneNode::SetHaveNeon(int value)
{
    SetAttribute(QStringLiteral("HaveNeon"), value);
}

int KSceneNode::GetUseSpacifiled() const
{
    return GetAttributeToInt(QStringLiteral("UseSpacifiled"));
}

QString KSceneNode::GetDateEnable(int n) const
{
    // Example: n = 3 reads the attribute "Month_3".
    return GetAttribute(QStringLiteral("Month_") + QString::number(n));
}

void KSceneNode::SetDateEnable(int n, const QString& value)
{
    SetAttribute(QStringLiteral("Month_") + QString::number(n), value);
}

int KSceneNode::GetWeekCheck(int day) const
{
    // Day 0 is Monday and 6 is Sunday; any other day gives 0 without a lookup.
    if (day < 0 || day > 6)
        return 0;
    return GetAttributeToInt(QLatin1String(kWeekDays[day]));
}

QSize KSceneNode::Size()
{
    KControllerNode* screen = GetScreenNode();
    // Without a screen ancestor the size is 0 x 0.
    return screen ? screen->size() : QSize(0, 0);
}

QSize KSceneNode::ContentSize()
{
    KControllerNode* screen = GetScreenNode();
    if (!screen)
        return QSize(0, 0);
    // Example: a 128 x 64 screen with frame height 4 gives 120 x 56.
    const int border = 2 * FrameHeight();
    return QSize(screen->Width() - border, screen->Height() - border);
}

void KSceneNode::ON_SizeChange(const QSize& newSize, const QSize& oldSize)
{
    const int border = 2 * FrameHeight();
    // Example: with frame height 4 a new width of 15 leaves 7, under 8, so the program is
    // disabled; nothing here enables it again.
    if (newSize.width() - border < 8 || newSize.height() - border < 8)
        SetEnable(false);
    Q_EMIT SizeChange();
    for (KNode* child : std::as_const(children())) {
        if (auto* area = qobject_cast<KFrameNode*>(child))
            area->ON_SizeChange(newSize, oldSize);
    }
}

void KSceneNode::ON_FrameHeightChange(int new_height, int old_height)
{
    for (KNode* child : std::as_const(children())) {
        if (auto* area = qobject_cast<KFrameNode*>(child))
            area->ON_SceneFrameChanged(new_height, old_height);
    }
}

} // namespace Ky
