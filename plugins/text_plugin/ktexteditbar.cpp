/*
 * Builds a horizontal tool bar that edits the character and block formats of a QTextEdit and
 * mirrors the editor's current format back into its controls. Each control change builds a format
 * holding only the property it changes and hands it to Merge, while alignment and spacing change
 * block formats directly. The editor's currentCharFormatChanged and cursorPositionChanged signals
 * drive ShowFormat and ShowBlock, which raise m_showing while they set the controls, so the
 * control signals this causes do not write the shown format back into the text.
 */
#include "ktexteditbar.h"

#include "kcolorbutton.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

namespace Ky::KTextPlugin {

namespace {
// Line spacing choices in percent of the normal line height; each is also the item's data, so
// ShowBlock can look a block's proportional height up, e.g. 150 finds index 2.
constexpr int kSpacings[] = {100, 125, 150, 200};
} // namespace

KTextEditBar::KTextEditBar(QTextEdit* editor, QWidget* parent) : QWidget(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("textEditBar"));
    m_font = new QFontComboBox(this);
    m_font->setObjectName(QStringLiteral("cmbFont"));
    m_size = new QSpinBox(this);
    m_size->setObjectName(QStringLiteral("sbFontSize"));
    // ShowFormat only writes sizes that a format gives in pixels, so a point-sized fragment leaves
    // the box at its last value.
    m_size->setRange(4, 512);
    m_size->setSuffix(QStringLiteral(" px"));
    m_bold = NewButton("btnBold", QStringLiteral("B"), true);
    m_italic = NewButton("btnItalic", QStringLiteral("I"), true);
    m_underline = NewButton("btnUnderline", QStringLiteral("U"), true);
    QFont bold = m_bold->font();
    bold.setBold(true);
    m_bold->setFont(bold);
    QFont italic = m_italic->font();
    italic.setItalic(true);
    m_italic->setFont(italic);
    QFont underline = m_underline->font();
    underline.setUnderline(true);
    m_underline->setFont(underline);
    m_color = new KColorButton(this);
    m_color->setObjectName(QStringLiteral("btnTextColor"));
    // The alignment buttons get their texts from Translate, which the constructor calls last.
    m_left = NewButton("btnAlignLeft", QString(), true);
    m_center = NewButton("btnAlignCenter", QString(), true);
    m_right = NewButton("btnAlignRight", QString(), true);
    m_spacing = new QComboBox(this);
    m_spacing->setObjectName(QStringLiteral("cmbLineSpacing"));
    for (int percent : kSpacings)
        m_spacing->addItem(QStringLiteral("%1%").arg(percent), percent);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_font, m_size, m_bold, m_italic, m_underline, m_color,
                                         m_left, m_center, m_right, m_spacing})
        layout->addWidget(w);
    layout->addStretch();

    connect(m_font, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
        QTextCharFormat f;
        f.setFontFamilies({font.family()});
        Merge(f);
    });
    // FontPropertiesSpecifiedOnly takes only the pixel size from this fresh font, not its default
    // family or weight.
    connect(m_size, &QSpinBox::valueChanged, this, [this](int px) {
        QTextCharFormat f;
        QFont font;
        font.setPixelSize(px);
        f.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
        Merge(f);
    });
    connect(m_bold, &QToolButton::toggled, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        Merge(f);
    });
    connect(m_italic, &QToolButton::toggled, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontItalic(on);
        Merge(f);
    });
    connect(m_underline, &QToolButton::toggled, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontUnderline(on);
        Merge(f);
    });
    connect(m_color, &KColorButton::ColorChosen, this, [this](const QColor& color) {
        QTextCharFormat f;
        f.setForeground(color);
        Merge(f);
    });
    // Align rechecks all three buttons from the editor afterwards, so clicking an already checked
    // button, which unchecks it, shows it checked again.
    connect(m_left, &QToolButton::clicked, this, [this] { Align(Qt::AlignLeft); });
    connect(m_center, &QToolButton::clicked, this, [this] { Align(Qt::AlignHCenter); });
    connect(m_right, &QToolButton::clicked, this, [this] { Align(Qt::AlignRight); });
    // activated fires only on a user's choice, not when ShowBlock sets the index, so showing a
    // block's spacing never writes it back.
    connect(m_spacing, &QComboBox::activated, this, &KTextEditBar::Spacing);
    connect(editor, &QTextEdit::currentCharFormatChanged, this, &KTextEditBar::ShowFormat);
    connect(editor, &QTextEdit::cursorPositionChanged, this, &KTextEditBar::ShowBlock);
    Translate();
}

// Every button is a child of the bar, so Qt deletes it with the bar.
QToolButton* KTextEditBar::NewButton(const char* name, const QString& text, bool checkable)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setCheckable(checkable);
    button->setAutoRaise(true);
    return button;
}

// Calling it again replaces the tool tips and button texts with the current translations.
void KTextEditBar::Translate()
{
    m_font->setToolTip(tr("Font"));
    m_size->setToolTip(tr("Font size in pixels"));
    m_bold->setToolTip(tr("Bold"));
    m_italic->setToolTip(tr("Italic"));
    m_underline->setToolTip(tr("Underline"));
    m_color->setToolTip(tr("Text colour"));
    m_left->setText(tr("Left"));
    m_center->setText(tr("Center"));
    m_right->setText(tr("Right"));
    m_spacing->setToolTip(tr("Line spacing"));
}

// While ShowFormat or ShowBlock sets the controls, their signals land here and must not be
// applied. Without a selection the word under the cursor is changed; the cursor is a copy, so the
// visible caret keeps its place. mergeCurrentCharFormat also makes the change apply to text typed
// next.
void KTextEditBar::Merge(const QTextCharFormat& format)
{
    if (m_showing)
        return;
    QTextCursor cursor = m_editor->textCursor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    cursor.mergeCharFormat(format);
    m_editor->mergeCurrentCharFormat(format);
}

void KTextEditBar::ShowFormat(const QTextCharFormat& format)
{
    m_showing = true;
    const QFont font = format.font();
    m_font->setCurrentFont(font);
    // A font sized in points reports a pixel size of -1, so the spin box keeps its value.
    if (font.pixelSize() > 0)
        m_size->setValue(font.pixelSize());
    m_bold->setChecked(font.bold());
    m_italic->setChecked(font.italic());
    m_underline->setChecked(font.underline());
    m_color->SetColor(format.foreground().color());
    m_showing = false;
}

void KTextEditBar::ShowBlock()
{
    m_showing = true;
    const Qt::Alignment a = m_editor->alignment();
    // Each flag is tested on its own; an alignment such as justify matches none of the three,
    // leaving all unchecked.
    m_left->setChecked(a & Qt::AlignLeft);
    m_center->setChecked(a & Qt::AlignHCenter);
    m_right->setChecked(a & Qt::AlignRight);
    const QTextBlockFormat block = m_editor->textCursor().blockFormat();
    // Only proportional line heights map to a choice; any other kind shows 100%, and a percentage
    // not offered, e.g. 175, falls back to index 0, also 100%.
    const int percent = block.lineHeightType() == QTextBlockFormat::ProportionalHeight
                            ? int(block.lineHeight())
                            : 100;
    const int index = m_spacing->findData(percent);
    m_spacing->setCurrentIndex(index < 0 ? 0 : index);
    m_showing = false;
}

void KTextEditBar::Align(Qt::Alignment alignment)
{
    m_editor->setAlignment(alignment);
    ShowBlock();
}

// index comes from activated; the merge changes every block the editor's selection touches, or the
// caret's block.
void KTextEditBar::Spacing(int index)
{
    QTextBlockFormat format;
    format.setLineHeight(m_spacing->itemData(index).toInt(), QTextBlockFormat::ProportionalHeight);
    m_editor->textCursor().mergeBlockFormat(format);
}

} // namespace Ky::KTextPlugin
