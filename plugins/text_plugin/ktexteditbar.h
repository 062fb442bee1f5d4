#pragma once

#include <QWidget>

class QComboBox;
class QFontComboBox;
class QSpinBox;
class QTextCharFormat;
class QTextEdit;
class QToolButton;

namespace Ky {
class KColorButton;
}

namespace Ky::KTextPlugin {

// The small tool bar above the text editor: font, pixel size, bold, italic, underline, colour,
// paragraph alignment and line spacing of the selection (or of what is typed next). Sizes are
// pixels, since the text is drawn at the sign's pixel size.
class KTextEditBar : public QWidget
{
    Q_OBJECT
public:
    explicit KTextEditBar(QTextEdit* editor, QWidget* parent = nullptr);

    void Translate();

private:
    void Merge(const QTextCharFormat& format);
    void ShowFormat(const QTextCharFormat& format);
    void ShowBlock();
    void Align(Qt::Alignment alignment);
    void Spacing(int index);
    QToolButton* NewButton(const char* name, const QString& text, bool checkable);

    QTextEdit* m_editor;
    bool m_showing = false;
    QFontComboBox* m_font = nullptr;
    QSpinBox* m_size = nullptr;
    QToolButton* m_bold = nullptr;
    QToolButton* m_italic = nullptr;
    QToolButton* m_underline = nullptr;
    KColorButton* m_color = nullptr;
    QToolButton* m_left = nullptr;
    QToolButton* m_center = nullptr;
    QToolButton* m_right = nullptr;
    QComboBox* m_spacing = nullptr;
};

} // namespace Ky::KTextPlugin
