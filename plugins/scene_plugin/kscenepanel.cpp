/*
 * Edits one program, a KSceneNode, through a form of play, background, schedule and border
 * controls. The constructor builds the widgets and wires each one to a setter on m_node; every
 * write is skipped while no node is bound. SetNode rebinds the panel and hooks the node's change
 * signals to Refresh. Refresh copies the node's values back into the widgets with their signals
 * blocked, so the copy does not write the same values back. The border editor gets the same node
 * through SetFrame, and the whole panel is disabled while nothing is bound.
 */
#include "kscenepanel.h"

#include "kborderedit.h"
#include "kcolorbutton.h"
#include "kordinaryscenenode.h"
#include "kprompt.h"
#include "kscenenode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <vector>

namespace Ky {

namespace {
// Attribute keys of the weekday boxes, Monday first; indexes 0 to 6 match the day index used by
// the boxes, WriteWeekDay and GetWeekCheck.
const char* const kWeekDayKeys[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                    "Friday", "Saturday", "Sunday"};
// File-list key under which Refresh looks for the background picture.
const QString kBgImageKey = QStringLiteral("BgImage");

// Creates a time editor showing 24-hour hours, minutes and seconds, so play times and schedule
// bounds are set to the second.
QTimeEdit* NewTimeEdit(const QString& objectName, QWidget* parent)
{
    auto* edit = new QTimeEdit(parent);
    edit->setObjectName(objectName);
    edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    return edit;
}
} // namespace

KScenePanel::KScenePanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ScenePanel"));

    // Playing.
    auto* play = new QGroupBox(tr("Play"), this);
    m_playMode = new QComboBox(play);
    m_playMode->setObjectName(QStringLiteral("PlayMode"));
    // Item order follows the node's play modes: 0 loop, 1 fixed time.
    m_playMode->addItems({tr("Play the areas a number of times"), tr("Play for a fixed time")});
    m_playTime = NewTimeEdit(QStringLiteral("PlayeTime"), play);
    m_playTimes = new QSpinBox(play);
    m_playTimes->setObjectName(QStringLiteral("PlayTimes"));
    m_playTimes->setRange(1, 9999);
    m_playTimes->setSuffix(tr(" times"));
    m_global = new QCheckBox(tr("Show on every program"), play);
    m_global->setObjectName(QStringLiteral("cbGlobal"));
    m_global->setToolTip(tr("Only the first program of a screen can be shown on every program."));
    auto* playForm = new QFormLayout(play);
    playForm->addRow(m_global);
    playForm->addRow(tr("Mode:"), m_playMode);
    playForm->addRow(tr("Play time:"), m_playTime);
    playForm->addRow(tr("Passes:"), m_playTimes);

    // Background and opacity.
    auto* background = new QGroupBox(tr("Background"), this);
    m_bgMode = new QComboBox(background);
    m_bgMode->setObjectName(QStringLiteral("BgMode"));
    // Item order follows the node's background modes: 0 picture, 1 colour.
    m_bgMode->addItems({tr("Picture"), tr("Colour")});
    m_bgColor = new KColorButton(background);
    m_bgColor->setObjectName(QStringLiteral("BgColor"));
    m_bgImage = new QLineEdit(background);
    m_bgImage->setObjectName(QStringLiteral("BgImage"));
    m_bgImage->setReadOnly(true);
    m_bgImage->setPlaceholderText(tr("No picture"));
    m_bgBrowse = new QPushButton(tr("Browse..."), background);
    m_bgBrowse->setObjectName(QStringLiteral("BgImageBrowse"));
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addWidget(m_bgImage, 1);
    pictureRow->addWidget(m_bgBrowse);
    m_alpha = new QSpinBox(background);
    m_alpha->setObjectName(QStringLiteral("Alpha"));
    m_alpha->setRange(0, 255);
    auto* bgForm = new QFormLayout(background);
    bgForm->addRow(tr("Mode:"), m_bgMode);
    bgForm->addRow(tr("Colour:"), m_bgColor);
    bgForm->addRow(tr("Picture:"), pictureRow);
    bgForm->addRow(tr("Opacity:"), m_alpha);

    // Schedule.
    auto* schedule = new QGroupBox(tr("Schedule"), this);
    m_startTime = NewTimeEdit(QStringLiteral("SpaceStartTime"), schedule);
    m_stopTime = NewTimeEdit(QStringLiteral("SpaceStopTime"), schedule);
    auto* window = new QHBoxLayout;
    window->addWidget(m_startTime);
    window->addWidget(new QLabel(tr("to"), schedule));
    window->addWidget(m_stopTime);
    window->addStretch();
    const QStringList dayNames = {tr("Mon"), tr("Tue"), tr("Wed"), tr("Thu"),
                                  tr("Fri"), tr("Sat"), tr("Sun")};
    auto* days = new QGridLayout;
    days->setHorizontalSpacing(12);
    // Seven boxes are laid out four to a row: day / 4 and day % 4 put Monday to Thursday in row 0
    // and Friday to Sunday in row 1, so Saturday (5) lands at row 1, column 1. The lambda captures
    // the index so each box writes its own key.
    for (int day = 0; day < 7; ++day) {
        auto* box = new QCheckBox(dayNames.at(day), schedule);
        box->setObjectName(QLatin1String(kWeekDayKeys[day]));
        days->addWidget(box, day / 4, day % 4);
        connect(box, &QCheckBox::toggled, this,
                [this, day](bool checked) { WriteWeekDay(day, checked); });
        m_weekDays.append(box);
    }
    // Months: "UseSpacifiled" switches the limit on; "Month_<n>" is "1" when month n (1 to 12)
    // may play.
    m_months = new QGroupBox(tr("Only in these months"), schedule);
    m_months->setObjectName(QStringLiteral("UseSpacifiled"));
    m_months->setCheckable(true);
    m_months->setFlat(true);
    auto* months = new QGridLayout(m_months);
    months->setHorizontalSpacing(12);
    // Months are 1-based and labelled with the locale's short month name; (month - 1) / 6 and % 6
    // give two rows of six, so July (7) sits at row 1, column 0.
    for (int month = 1; month <= 12; ++month) {
        auto* box = new QCheckBox(QLocale().monthName(month, QLocale::ShortFormat), m_months);
        box->setObjectName(QStringLiteral("Month_") + QString::number(month));
        months->addWidget(box, (month - 1) / 6, (month - 1) % 6);
        // Each box stores the string "1" or "0" for its month, which is the exact text Refresh
        // compares against.
        connect(box, &QCheckBox::toggled, this, [this, month](bool checked) {
            if (m_node)
                m_node->SetDateEnable(month, checked ? QStringLiteral("1") : QStringLiteral("0"));
        });
        m_monthBoxes.append(box);
    }
    // Checking the group turns the month limit on for the node. Qt disables a checkable group's
    // children while it is unchecked, so the month boxes can be edited only while the limit is on.
    connect(m_months, &QGroupBox::toggled, this, [this](bool checked) {
        if (m_node)
            m_node->SetAttribute(QStringLiteral("UseSpacifiled"), checked ? 1 : 0);
    });
    auto* scheduleForm = new QFormLayout(schedule);
    scheduleForm->addRow(tr("Daily:"), window);
    scheduleForm->addRow(tr("Weekdays:"), days);
    scheduleForm->addRow(m_months);

    m_border = new KBorderEdit(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(play);
    layout->addWidget(background);
    layout->addWidget(schedule);
    layout->addWidget(m_border);
    layout->addStretch();

    // The remaining controls write straight to the node. Each handler does nothing while no node
    // is bound, including calls raised by widget setup before the first SetNode.
    connect(m_global, &QCheckBox::toggled, this, [this](bool checked) {
        if (m_node)
            m_node->SetAttribute(KOrdinarySceneNode::GlobalKey(), checked ? 1 : 0);
    });
    // currentIndexChanged reports -1 when the combo has no current item; that is not a play mode,
    // so it is not written.
    connect(m_playMode, &QComboBox::currentIndexChanged, this, [this](int mode) {
        if (m_node && mode >= 0)
            m_node->SetPlayMode(mode);
    });
    connect(m_playTime, &QTimeEdit::timeChanged, this, [this](QTime time) {
        if (m_node)
            m_node->SetFixedTime(time);
    });
    connect(m_playTimes, &QSpinBox::valueChanged, this, [this](int times) {
        if (m_node)
            m_node->SetPlayTimes(times);
    });
    connect(m_bgMode, &QComboBox::currentIndexChanged, this, [this](int mode) {
        if (m_node && mode >= 0)
            m_node->SetBgMode(mode);
    });
    connect(m_bgColor, &KColorButton::ColorChosen, this, [this](const QColor& color) {
        if (m_node)
            m_node->SetBgColor(color);
    });
    connect(m_bgBrowse, &QPushButton::clicked, this, &KScenePanel::BrowseBackground);
    connect(m_alpha, &QSpinBox::valueChanged, this, [this](int alpha) {
        if (m_node)
            m_node->SetAlpha(alpha);
    });
    connect(m_startTime, &QTimeEdit::timeChanged, this, [this](QTime time) {
        if (m_node)
            m_node->SetSpaceStartTime(time);
    });
    connect(m_stopTime, &QTimeEdit::timeChanged, this, [this](QTime time) {
        if (m_node)
            m_node->SetSpaceStopTime(time);
    });
    // Starts unbound: the panel is disabled and Refresh returns at once.
    SetNode(nullptr);
}

// Binds the panel to node when it is a KSceneNode and to nothing otherwise, so any other kind of
// node leaves the panel disabled with no writes.
void KScenePanel::SetNode(KNode* node)
{
    // Drops every connection from the previous node to this panel, so a program no longer shown
    // cannot trigger Refresh. m_node is a QPointer, so a deleted node reads as null here and is
    // skipped.
    if (m_node)
        disconnect(m_node, nullptr, this, nullptr);
    m_node = qobject_cast<KSceneNode*>(node);
    if (m_node) {
        // Every setter of a program stores an attribute or the file list; the typed signals
        // cover the setters that store an unchanged value.
        connect(m_node, &KData::AttributeChanged, this, &KScenePanel::Refresh);
        connect(m_node, &KData::ListChanged, this, &KScenePanel::Refresh);
        connect(m_node, &KSceneNode::BgModeChanged, this, &KScenePanel::Refresh);
        connect(m_node, &KSceneNode::BgImageChanged, this, &KScenePanel::Refresh);
        connect(m_node, &KSceneNode::BgColorChanged, this, &KScenePanel::Refresh);
    }
    // The border editor is rebound too, even when the new node is null.
    m_border->SetFrame(m_node);
    setEnabled(m_node != nullptr);
    // Runs once at bind time so the widgets show the new node before any change signal arrives.
    Refresh();
}

// Reloads the widgets from the node; runs on binding and on each connected change signal of the
// bound node.
void KScenePanel::Refresh()
{
    if (!m_node)
        return;
    const QList<QWidget*> widgets = {m_global, m_playMode, m_playTime,  m_playTimes,
                                     m_bgMode, m_alpha,    m_startTime, m_stopTime};
    // Holds back the signals of 28 widgets (the 8 listed, 7 weekdays, the month group and 12
    // months) until the vector is destroyed when Refresh returns. Without this, each setter call
    // below would run the matching handler and call the node's setter again. Reserving stops the
    // vector from moving blockers while it grows.
    std::vector<QSignalBlocker> blockers;
    blockers.reserve(size_t(widgets.size() + m_weekDays.size() + 1 + m_monthBoxes.size()));
    for (QWidget* widget : widgets)
        blockers.emplace_back(widget);
    for (QCheckBox* box : std::as_const(m_weekDays))
        blockers.emplace_back(box);
    blockers.emplace_back(m_months);
    for (QCheckBox* box : std::as_const(m_monthBoxes))
        blockers.emplace_back(box);

    // The play manager looks only at a screen's first program for the one shown everywhere.
    const KNode* parent = m_node->parent();
    // A program counts as first when it has no parent, when its parent reports no children, or
    // when it is the parent's first child.
    const bool first =
        !parent || parent->children().isEmpty() || parent->children().constFirst() == m_node.data();
    m_global->setChecked(m_node->GlobalScene());
    // A program that is not first keeps the box enabled while it is global, so the flag can still
    // be cleared. For example, the third program of a screen that is not global gets a disabled,
    // unchecked box.
    m_global->setEnabled(first || m_node->GlobalScene());

    const int playMode = m_node->PlayMode();
    m_playMode->setCurrentIndex(playMode);
    // The fixed time is stored as seconds and shown as a time of day, so 90 gives 00:01:30.
    // QTime::addSecs wraps at midnight, so 86400 shows 00:00:00.
    m_playTime->setTime(QTime(0, 0).addSecs(m_node->GetFixedTime()));
    m_playTimes->setValue(m_node->GetPlayTimes());
    // Only the control for the chosen mode is editable: play time in fixed-time mode, passes in
    // loop mode.
    m_playTime->setEnabled(playMode == KSceneNode::PLAY_FIXED_TIME);
    m_playTimes->setEnabled(playMode == KSceneNode::PLAY_LOOP);

    const int bgMode = m_node->BgMode();
    m_bgMode->setCurrentIndex(bgMode);
    m_bgColor->SetColor(m_node->BgColor());
    // The picture lives in the file list; older projects may carry it as an attribute.
    QString picture = m_node->GetFirstFile(kBgImageKey);
    if (picture.isEmpty())
        picture = m_node->BgImage();
    m_bgImage->setText(picture);
    m_bgImage->setToolTip(picture);
    // The colour button is editable only in colour mode; the picture field and browse button only
    // in picture mode.
    m_bgColor->setEnabled(bgMode == KSceneNode::BG_COLOR);
    m_bgImage->setEnabled(bgMode == KSceneNode::BG_IMAGE);
    m_bgBrowse->setEnabled(bgMode == KSceneNode::BG_IMAGE);
    m_alpha->setValue(m_node->Alpha());

    // An unset start shows as 00:00:00 and an unset stop as 23:59:59, so an unscheduled program
    // reads as playing all day. These defaults are only shown and are not written back, because
    // the editors' signals are blocked.
    m_startTime->setTime(m_node->GetSpaceStartTime().isValid() ? m_node->GetSpaceStartTime()
                                                               : QTime(0, 0));
    m_stopTime->setTime(m_node->GetSpaceStopTime().isValid() ? m_node->GetSpaceStopTime()
                                                             : QTime(23, 59, 59));
    // Each weekday box is checked when the node's value for that day index is non-zero.
    for (int day = 0; day < m_weekDays.size(); ++day)
        m_weekDays.at(day)->setChecked(m_node->GetWeekCheck(day) != 0);
    m_months->setChecked(m_node->GetUseSpacifiled() != 0);
    // Boxes are 0-based in the list but months are 1-based for the node; a month counts as enabled
    // only when its value is exactly "1".
    for (int month = 1; month <= m_monthBoxes.size(); ++month)
        m_monthBoxes.at(month - 1)->setChecked(m_node->GetDateEnable(month) == QLatin1String("1"));
}

// Lets the user pick a picture and stores its path with SetBgImage. The dialog opens in the folder
// of the current picture, or with no start folder when there is none. A cancelled dialog gives an
// empty path and leaves the node unchanged. The line edit is set only by Refresh, not here.
void KScenePanel::BrowseBackground()
{
    if (!m_node)
        return;
    const QString current = m_bgImage->text();
    const QString path =
        Prompt::OpenFileName(this, tr("Select Background Picture"),
                             current.isEmpty() ? QString() : QFileInfo(current).absolutePath(),
                             tr("Pictures (*.png *.jpg *.jpeg *.bmp *.gif)"));
    if (path.isEmpty())
        return;
    m_node->SetBgImage(path);
}

// Writes 1 or 0 under the weekday's key from kWeekDayKeys; day must be 0 to 6. Nothing is written
// while no node is bound.
void KScenePanel::WriteWeekDay(int day, bool checked)
{
    if (m_node)
        m_node->SetAttribute(QLatin1String(kWeekDayKeys[day]), checked ? 1 : 0);
}

} // namespace Ky
