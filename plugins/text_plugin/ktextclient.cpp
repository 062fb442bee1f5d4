/*
 * Edits a KTextNode's text, look, play settings and display effects, each in its own group box.
 * The constructor builds the groups, wires every control to a node setter through Edit and sets
 * the translated labels; Translate runs again on each language change. SetNode binds a node and
 * copies its values into the controls with Fill while m_updating is set, so the signals those
 * copies raise are not written back. UpdateEnabling then enables only the controls that matter for
 * the chosen play mode, play type, effects and outline.
 */
#include "ktextclient.h"

#include "kcolorbutton.h"
#include "keffectnode.h"
#include "keffectpanel.h"
#include "ktexteditbar.h"
#include "ktextnode.h"
#include "ktranslation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

namespace Ky::KTextPlugin {

namespace {
// Labels of the nine speed choices; the node stores the chosen index, 0 to 8, not the label.
const char* const kSpeeds[] = {"1 / 5", "1 / 4", "1 / 3", "1 / 2", "1", "2", "3", "4", "5"};
constexpr int kHoldMaximum = 999999999;

// Sets the object name and hands the widget back, so each widget is created and named in one
// expression.
template <typename T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Selects the item whose data equals value; when no item matches, the first item is selected
// rather than leaving the box empty.
void SelectByData(QComboBox* box, const QVariant& value)
{
    const int index = box->findData(value);
    box->setCurrentIndex(index < 0 ? 0 : index);
}
} // namespace

KTextClient::KTextClient(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KTextClient"));
    m_textGroup = Named(new QGroupBox(this), "gbText");
    m_editor = Named(new QTextEdit(m_textGroup), "textEdit");
    m_editor->setAcceptRichText(true);
    m_bar = new KTextEditBar(m_editor, m_textGroup);
    auto* textLayout = new QVBoxLayout(m_textGroup);
    textLayout->addWidget(m_bar);
    textLayout->addWidget(m_editor, 1);

    BuildLook();
    BuildPlay();
    BuildEffects();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_textGroup, 1);
    layout->addWidget(m_lookGroup);
    layout->addWidget(m_playGroup);
    layout->addWidget(m_effectGroup);

    Connect();
    // Labels are set by Translate rather than at creation, so a later language change can redo
    // them all in place.
    connect(KTranslation::instance(), &KTranslation::LanguageChanged, this,
            &KTextClient::Translate);
    Translate();
    // Stays disabled until SetNode binds a text node.
    setEnabled(false);
}

void KTextClient::BuildLook()
{
    m_lookGroup = Named(new QGroupBox(this), "gbLook");
    m_bgLabel = new QLabel(m_lookGroup);
    m_bgColor = Named(new KColorButton(m_lookGroup), "btnBgColor");
    m_transparent = Named(new QCheckBox(m_lookGroup), "cbTransBg");
    m_alignLabel = new QLabel(m_lookGroup);
    m_align = Named(new QComboBox(m_lookGroup), "cmbContentAlign");
    // The vertical alignment items carry data 0 to 2, matched to Top, Middle and Bottom in
    // Translate.
    for (int i = 0; i < 3; ++i)
        m_align->addItem(QString(), i);
    m_hollow = Named(new QCheckBox(m_lookGroup), "cbHollow");
    m_stroke = Named(new QCheckBox(m_lookGroup), "cbStroke");
    m_strokeColor = Named(new KColorButton(m_lookGroup), "btnStrokeColor");
    auto* grid = new QGridLayout(m_lookGroup);
    grid->addWidget(m_bgLabel, 0, 0);
    grid->addWidget(m_bgColor, 0, 1);
    grid->addWidget(m_transparent, 0, 2);
    grid->addWidget(m_alignLabel, 0, 3);
    grid->addWidget(m_align, 0, 4);
    grid->addWidget(m_hollow, 1, 0);
    grid->addWidget(m_stroke, 1, 1);
    grid->addWidget(m_strokeColor, 1, 2);
}

void KTextClient::BuildPlay()
{
    m_playGroup = Named(new QGroupBox(this), "gbPlay");
    m_modeLabel = new QLabel(m_playGroup);
    m_mode = Named(new QComboBox(m_playGroup), "cmbPlayMode");
    // Adds one item per direction from Pages to ScrollUp, with the direction value as data;
    // Translate fills in the texts.
    for (int i = KTextNode::Pages; i <= KTextNode::ScrollUp; ++i)
        m_mode->addItem(QString(), i);
    m_speedLabel = new QLabel(m_playGroup);
    m_speed = Named(new QSpinBox(m_playGroup), "sbSpeed");
    m_speed->setRange(1, 2000);
    m_headToTail = Named(new QCheckBox(m_playGroup), "cbHeadToTail");
    m_playType = Named(new QComboBox(m_playGroup), "cmbPlayType");
    // Play type items carry the node's type strings as data, which SetPlayType stores and
    // UpdateEnabling compares.
    m_playType->addItem(QString(), KTextNode::ByCount());
    m_playType->addItem(QString(), KTextNode::ByTime());
    m_byCount = Named(new QSpinBox(m_playGroup), "sbByCount");
    m_byCount->setRange(1, 9999);
    m_byTime = Named(new QSpinBox(m_playGroup), "sbByTime");
    m_byTime->setRange(1, 86400);
    auto* grid = new QGridLayout(m_playGroup);
    grid->addWidget(m_modeLabel, 0, 0);
    grid->addWidget(m_mode, 0, 1);
    grid->addWidget(m_speedLabel, 0, 2);
    grid->addWidget(m_speed, 0, 3);
    grid->addWidget(m_headToTail, 0, 4);
    grid->addWidget(m_playType, 1, 0, 1, 2);
    grid->addWidget(m_byCount, 1, 2);
    grid->addWidget(m_byTime, 1, 3);
}

void KTextClient::BuildEffects()
{
    m_effectGroup = Named(new QGroupBox(this), "gbEffect");
    m_displayLabel = new QLabel(m_effectGroup);
    m_clearLabel = new QLabel(m_effectGroup);
    m_holdLabel = new QLabel(m_effectGroup);
    m_dispEffect = Named(new QComboBox(m_effectGroup), "cmbDispEffect");
    m_dispSpeed = Named(new QComboBox(m_effectGroup), "cnbDispInterval");
    m_clearEffect = Named(new QComboBox(m_effectGroup), "cmbClearEffect");
    m_clearSpeed = Named(new QComboBox(m_effectGroup), "cmbClearInterval");
    // Both speed combos share the same nine labels, which are not translated.
    for (const char* speed : kSpeeds) {
        m_dispSpeed->addItem(QLatin1String(speed));
        m_clearSpeed->addItem(QLatin1String(speed));
    }
    m_hold = Named(new QSpinBox(m_effectGroup), "sbHoldInterval");
    m_hold->setRange(0, kHoldMaximum);
    auto* grid = new QGridLayout(m_effectGroup);
    grid->addWidget(m_displayLabel, 0, 0);
    grid->addWidget(m_dispEffect, 0, 1);
    grid->addWidget(m_dispSpeed, 0, 2);
    grid->addWidget(m_clearLabel, 1, 0);
    grid->addWidget(m_clearEffect, 1, 1);
    grid->addWidget(m_clearSpeed, 1, 2);
    grid->addWidget(m_holdLabel, 2, 0);
    grid->addWidget(m_hold, 2, 1);
}

// The gate for every write to the node: the edit is dropped while Fill or Translate is setting the
// controls, or while no node is bound.
template <typename F> void KTextClient::Edit(F&& edit)
{
    if (m_updating || !m_node)
        return;
    edit(*m_node);
}

void KTextClient::Connect()
{
    // Each text change stores the whole document as HTML and flags the node for redraw and for
    // saving.
    connect(m_editor, &QTextEdit::textChanged, this, [this] {
        Edit([this](KTextNode& n) {
            n.SetHtmlText(m_editor->toHtml());
            n.SetReDrawImage(true);
            n.SetHaveSave(true);
        });
    });
    // Colours are stored as their ARGB value cast to int; the editor background is repainted at
    // once to match.
    connect(m_bgColor, &KColorButton::ColorChosen, this, [this](const QColor& c) {
        Edit([c](KTextNode& n) { n.SetEditBgColor(int(c.rgba())); });
        ShowEditorBackground();
    });
    connect(m_transparent, &QCheckBox::toggled, this,
            [this](bool on) { Edit([on](KTextNode& n) { n.SetTransBgColor(on); }); });
    // Combo boxes listen to activated, which fires only on a user choice; spin boxes and check
    // boxes also fire on programmatic changes and rely on the guard in Edit.
    connect(m_align, &QComboBox::activated, this,
            [this](int i) { Edit([i](KTextNode& n) { n.SetContentAlign(i); }); });
    connect(m_hollow, &QCheckBox::toggled, this,
            [this](bool on) { Edit([on](KTextNode& n) { n.SetUseHollow(on ? 1 : 0); }); });
    connect(m_stroke, &QCheckBox::toggled, this, [this](bool on) {
        Edit([on](KTextNode& n) { n.SetUseStroke(on ? 1 : 0); });
        UpdateEnabling();
    });
    connect(m_strokeColor, &KColorButton::ColorChosen, this, [this](const QColor& c) {
        Edit([c](KTextNode& n) { n.SetStrokeColor(int(c.rgba())); });
    });
    // The direction is taken from the item index. UpdateEnabling runs again because speed, play
    // type and effects depend on the mode.
    connect(m_mode, &QComboBox::activated, this, [this](int i) {
        Edit([i](KTextNode& n) { n.SetDirection(KTextNode::Direction(i)); });
        UpdateEnabling();
    });
    connect(m_speed, &QSpinBox::valueChanged, this,
            [this](int v) { Edit([v](KTextNode& n) { n.SetSpeed(v); }); });
    connect(m_headToTail, &QCheckBox::toggled, this,
            [this](bool on) { Edit([on](KTextNode& n) { n.SetHeadCloseToTail(on ? 1 : 0); }); });
    connect(m_playType, &QComboBox::activated, this, [this](int i) {
        const QString type = m_playType->itemData(i).toString();
        Edit([type](KTextNode& n) { n.SetPlayType(type); });
        UpdateEnabling();
    });
    connect(m_byCount, &QSpinBox::valueChanged, this,
            [this](int v) { Edit([v](KTextNode& n) { n.SetByCount(v); }); });
    connect(m_byTime, &QSpinBox::valueChanged, this,
            [this](int v) { Edit([v](KTextNode& n) { n.SetByTime(v); }); });
    // Connects one effect combo to the node key it writes. Effect combos store the item's data;
    // speed combos store the item index into kSpeeds, so choosing "1 / 2" stores 3.
    const auto effect = [this](QComboBox* box, const char* key, bool byData) {
        connect(box, &QComboBox::activated, this, [this, box, key, byData](int i) {
            const int value = byData ? box->itemData(i).toInt() : i;
            Edit([key, value](KTextNode& n) { n.SetEffect(key, value); });
            UpdateEnabling();
        });
    };
    effect(m_dispEffect, "DispEffect", true);
    effect(m_dispSpeed, "DispTime", false);
    effect(m_clearEffect, "ClearEffect", true);
    effect(m_clearSpeed, "ClearTime", false);
    // Hold is stored as the number shown, counted in the units its " x 0.1S" suffix names.
    connect(m_hold, &QSpinBox::valueChanged, this,
            [this](int v) { Edit([v](KTextNode& n) { n.SetEffect("HoldTime", v); }); });
}

void KTextClient::Translate()
{
    m_textGroup->setTitle(tr("Text"));
    m_bar->Translate();
    m_lookGroup->setTitle(tr("Look"));
    m_bgLabel->setText(tr("Background"));
    m_transparent->setText(tr("Transparent"));
    m_alignLabel->setText(tr("Vertical"));
    m_align->setItemText(0, tr("Top"));
    m_align->setItemText(1, tr("Middle"));
    m_align->setItemText(2, tr("Bottom"));
    m_hollow->setText(tr("Hollow"));
    m_stroke->setText(tr("Outline"));
    m_strokeColor->setToolTip(tr("Outline colour"));
    m_playGroup->setTitle(tr("Play"));
    m_modeLabel->setText(tr("Mode"));
    m_mode->setItemText(KTextNode::Pages, tr("Static pages"));
    m_mode->setItemText(KTextNode::ScrollLeft, tr("Scroll left"));
    m_mode->setItemText(KTextNode::ScrollUp, tr("Scroll up"));
    m_speedLabel->setText(tr("Speed"));
    m_speed->setSuffix(tr(" px/s"));
    m_headToTail->setText(tr("Head to tail"));
    m_playType->setItemText(0, tr("By count"));
    m_playType->setItemText(1, tr("By time"));
    m_byCount->setSuffix(tr(" times"));
    m_byTime->setSuffix(tr(" s"));
    m_effectGroup->setTitle(tr("Effect"));
    m_displayLabel->setText(tr("Display"));
    m_clearLabel->setText(tr("Clear"));
    m_holdLabel->setText(tr("Hold"));
    m_hold->setSuffix(tr(" x 0.1S"));
    // The effect names come translated from the effect tables.
    const bool wasUpdating = m_updating;
    m_updating = true;
    KEffectPanel::FillEffectLists(m_dispEffect, m_clearEffect);
    if (m_node) {
        SelectByData(m_dispEffect, m_node->GetDispEffect());
        SelectByData(m_clearEffect, m_node->GetClearEffect());
    }
    m_updating = wasUpdating;
}

// Binding null or any other kind of node disables the panel; the controls keep showing the last
// values.
void KTextClient::SetNode(KNode* node)
{
    m_node = qobject_cast<KTextNode*>(node);
    if (!m_node) {
        setEnabled(false);
        return;
    }
    m_updating = true;
    setEnabled(true);
    Fill();
    m_updating = false;
}

void KTextClient::Fill()
{
    // Assumes m_node is set; SetNode calls Fill only when it is.
    KTextNode& n = *m_node;
    m_editor->setHtml(n.GetHtmlText());
    ShowEditorBackground();
    m_bgColor->SetColor(n.BackgroundColor());
    m_transparent->setChecked(n.GetTransBgColor());
    // A node without a ContentAlign attribute shows Middle (data 1).
    SelectByData(m_align,
                 n.HaveAttribute(QStringLiteral("ContentAlign")) ? n.GetContentAlign() : 1);
    m_hollow->setChecked(n.GetUseHollow() != 0);
    m_stroke->setChecked(n.GetUseStroke() != 0);
    m_strokeColor->SetColor(n.OutlineColor());
    SelectByData(m_mode, int(n.GetDirection()));
    m_speed->setValue(n.ScrollSpeed());
    m_headToTail->setChecked(n.GetHeadCloseToTail() != 0);
    SelectByData(m_playType, n.PlayMode());
    m_byCount->setValue(n.Passes());
    m_byTime->setValue(n.PlaySeconds());
    SelectByData(m_dispEffect, n.GetDispEffect());
    SelectByData(m_clearEffect, n.GetClearEffect());
    // Stored speed indexes are clamped to the nine choices: 12 shows as "5" (index 8) and -1 as "1
    // / 5" (index 0).
    m_dispSpeed->setCurrentIndex(qBound(0, n.GetDispTime(), 8));
    m_clearSpeed->setCurrentIndex(qBound(0, n.GetClearTime(), 8));
    m_hold->setValue(n.GetHoldTime());
    // Runs last, once every control holds the node's values, because enabling reads the current
    // selections.
    UpdateEnabling();
}

void KTextClient::ShowEditorBackground()
{
    // The editor shows the text on the sign's background, so the colours read as they will.
    QPalette palette = m_editor->palette();
    // With no node bound, the editor shows a black background.
    palette.setColor(QPalette::Base, m_node ? m_node->BackgroundColor() : QColor(Qt::black));
    m_editor->setPalette(palette);
}

// For example, Scroll left with By time enables speed, head to tail, play type and the time box,
// and disables the count box and the whole effect group. Static pages disables all of these and
// enables the effect group.
void KTextClient::UpdateEnabling()
{
    const bool scrolling = m_mode->currentData().toInt() != KTextNode::Pages;
    const bool byTime = m_playType->currentData().toString() == KTextNode::ByTime();
    m_speed->setEnabled(scrolling);
    m_headToTail->setEnabled(scrolling);
    m_playType->setEnabled(scrolling);
    m_byCount->setEnabled(scrolling && !byTime);
    m_byTime->setEnabled(scrolling && byTime);
    m_effectGroup->setEnabled(!scrolling);
    // A speed choice is editable only when its effect's item data is non-zero.
    m_dispSpeed->setEnabled(m_dispEffect->currentData().toInt() != 0);
    m_clearSpeed->setEnabled(m_clearEffect->currentData().toInt() != 0);
    // The outline colour is editable only while outlining is on.
    m_strokeColor->setEnabled(m_stroke->isChecked());
}

} // namespace Ky::KTextPlugin
