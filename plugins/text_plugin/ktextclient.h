#pragma once

#include "inodeclient.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class QTextEdit;

namespace Ky {
class KColorButton;
}

namespace Ky::KTextPlugin {

class KTextEditBar;
class KTextNode;

// The editing panel of a text content: the rich-text editor with its tool bar, the look of the
// pages (background, vertical place, hollow and outlined letters), how the text plays (pages
// or scrolling, speed, passes or time) and the entry and exit effects of the pages. Edits go to
// the bound node at once; while the panel fills itself the change handlers do nothing.
class KTextClient : public QWidget, public INodeClient
{
    Q_OBJECT
public:
    explicit KTextClient(QWidget* parent = nullptr);

    QWidget* ClientWidget() override { return this; }
    void SetNode(KNode* node) override;

public Q_SLOTS:
    void Translate();

private:
    void BuildLook();
    void BuildPlay();
    void BuildEffects();
    void Connect();
    void Fill();
    void UpdateEnabling();
    void ShowEditorBackground();
    // Runs the edit on the bound node unless the panel is filling itself.
    template <typename F> void Edit(F&& edit);

    QPointer<KTextNode> m_node;
    bool m_updating = false;

    QGroupBox* m_textGroup = nullptr;
    QTextEdit* m_editor = nullptr;
    KTextEditBar* m_bar = nullptr;

    QGroupBox* m_lookGroup = nullptr;
    QLabel* m_bgLabel = nullptr;
    KColorButton* m_bgColor = nullptr;
    QCheckBox* m_transparent = nullptr;
    QLabel* m_alignLabel = nullptr;
    QComboBox* m_align = nullptr;
    QCheckBox* m_hollow = nullptr;
    QCheckBox* m_stroke = nullptr;
    KColorButton* m_strokeColor = nullptr;

    QGroupBox* m_playGroup = nullptr;
    QLabel* m_modeLabel = nullptr;
    QComboBox* m_mode = nullptr;
    QLabel* m_speedLabel = nullptr;
    QSpinBox* m_speed = nullptr;
    QCheckBox* m_headToTail = nullptr;
    QComboBox* m_playType = nullptr;
    QSpinBox* m_byCount = nullptr;
    QSpinBox* m_byTime = nullptr;

    QGroupBox* m_effectGroup = nullptr;
    QLabel* m_displayLabel = nullptr;
    QLabel* m_clearLabel = nullptr;
    QLabel* m_holdLabel = nullptr;
    QComboBox* m_dispEffect = nullptr;
    QComboBox* m_dispSpeed = nullptr;
    QComboBox* m_clearEffect = nullptr;
    QComboBox* m_clearSpeed = nullptr;
    QSpinBox* m_hold = nullptr;
};

} // namespace Ky::KTextPlugin
