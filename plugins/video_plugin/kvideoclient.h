#pragma once

#include "inodeclient.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;

namespace Ky::KVideoPlugin {

class KVideoNode;

// The editing panel of a video or sound content: the file with its duration and picture
// size, another file to play, the volume and whether the picture keeps its aspect ratio.
class KVideoClient : public QWidget, public INodeClient
{
    Q_OBJECT
public:
    explicit KVideoClient(QWidget* parent = nullptr);

    QWidget* ClientWidget() override { return this; }
    void SetNode(KNode* node) override;

public Q_SLOTS:
    void Translate();
    void ON_Choose();

private:
    void Fill();
    QString Text(const char* source) const;

    QPointer<KVideoNode> m_node;
    bool m_updating = false;
    QGroupBox* m_fileGroup;
    QLabel* m_pathLabel;
    QLineEdit* m_path;
    QPushButton* m_choose;
    QLabel* m_durationLabel;
    QLineEdit* m_duration;
    QLabel* m_widthLabel;
    QLineEdit* m_width;
    QLabel* m_heightLabel;
    QLineEdit* m_height;
    QLabel* m_status;
    QGroupBox* m_playGroup;
    QLabel* m_volumeLabel;
    QSlider* m_volumeSlider;
    QSpinBox* m_volume;
    QCheckBox* m_keepRatio;
};

} // namespace Ky::KVideoPlugin
