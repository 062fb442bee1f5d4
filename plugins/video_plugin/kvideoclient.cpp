/*
 * Builds the editing panel of a video content and keeps it in step with one node. The constructor
 * lays out read-only fields for the file, its duration and picture size, a status line, a volume
 * slider and spin box and a ratio box, then wires them. SetNode binds a node, and Fill copies the
 * node's values and probed media info into the widgets. Fill raises m_updating while it writes, so
 * the widget signals it sets off do not write the same values back into the node. Translate
 * reapplies every text on a language change and refills the panel when a node is bound.
 */
#include "kvideoclient.h"

#include "kappconfig.h"
#include "kprompt.h"
#include "ktranslation.h"
#include "kvideonode.h"
#include "kvideoplugin.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Ky::KVideoPlugin {

namespace {
// The translation context that Text passes to the translator; it must equal the context string of
// the kTexts entries, or the lookups find no translation.
const char* const kContext = "Ky::KVideoPlugin::KVideoClient";

// The panel's texts, for the translation tools (Text looks them up).
[[maybe_unused]] const char* const kTexts[] = {
    QT_TRANSLATE_NOOP("Ky::KVideoPlugin::KVideoClient", "File Attribute"),
    QT_TRANSLATE_NOOP("Ky::KVideoPlugin::KVideoClient", "File Path"),
    QT_TRANSLATE_NOOP("Ky::KVideoPlugin::KVideoClient", "Choose"),
    QT_TRANSLATE_NOOP("Ky::KVideoPlugin::KVideoClient", "Duration"),
    QT_TRANSLATE_NOOP("Ky::KVideoPlugin::KVideoClient", "Width"),
    QT_TRANSLATE_NOOP("Ky::KVideoPlugin::KVideoClient", "Height"),
    QT_TRANSLATE_NOOP("Ky::KVideoPlugin::KVideoClient", "Play"),
    QT_TRANSLATE_NOOP("Ky::KVideoPlugin::KVideoClient", "Volume"),
    QT_TRANSLATE_NOOP("Ky::KVideoPlugin::KVideoClient", "KeepRatio"),
    QT_TRANSLATE_NOOP("Ky::KVideoPlugin::KVideoClient", "Sound only"),
    QT_TRANSLATE_NOOP("Ky::KVideoPlugin::KVideoClient", "Choose Video File"),
};

// Makes a read-only line edit under parent, because these fields show values taken from the node
// and are never typed into.
QLineEdit* Field(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    return edit;
}
} // namespace

KVideoClient::KVideoClient(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KVideoClient"));
    m_fileGroup = new QGroupBox(this);
    m_fileGroup->setObjectName(QStringLiteral("gbFileAttr"));
    m_pathLabel = new QLabel(m_fileGroup);
    m_path = Field("editFilePath", m_fileGroup);
    m_choose = new QPushButton(m_fileGroup);
    m_choose->setObjectName(QStringLiteral("Choose"));
    m_durationLabel = new QLabel(m_fileGroup);
    m_duration = Field("editDuration", m_fileGroup);
    m_widthLabel = new QLabel(m_fileGroup);
    m_width = Field("editWidth", m_fileGroup);
    m_heightLabel = new QLabel(m_fileGroup);
    m_height = Field("editHeight", m_fileGroup);
    m_status = new QLabel(m_fileGroup);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setWordWrap(true);
    auto* files = new QGridLayout(m_fileGroup);
    files->addWidget(m_pathLabel, 0, 0);
    files->addWidget(m_path, 0, 1, 1, 3);
    files->addWidget(m_choose, 0, 4);
    files->addWidget(m_durationLabel, 1, 0);
    files->addWidget(m_duration, 1, 1);
    files->addWidget(m_widthLabel, 2, 0);
    files->addWidget(m_width, 2, 1);
    files->addWidget(m_heightLabel, 2, 2);
    files->addWidget(m_height, 2, 3);
    files->addWidget(m_status, 3, 0, 1, 5);

    m_playGroup = new QGroupBox(this);
    m_playGroup->setObjectName(QStringLiteral("gbPlay"));
    m_volumeLabel = new QLabel(m_playGroup);
    m_volumeSlider = new QSlider(Qt::Horizontal, m_playGroup);
    m_volumeSlider->setObjectName(QStringLiteral("sliderVolume"));
    m_volumeSlider->setRange(0, 100);
    m_volume = new QSpinBox(m_playGroup);
    m_volume->setObjectName(QStringLiteral("sbVolume"));
    m_volume->setRange(0, 100);
    m_keepRatio = new QCheckBox(m_playGroup);
    m_keepRatio->setObjectName(QStringLiteral("KeepRatio"));
    auto* play = new QGridLayout(m_playGroup);
    play->addWidget(m_volumeLabel, 0, 0);
    play->addWidget(m_volumeSlider, 0, 1);
    play->addWidget(m_volume, 0, 2);
    play->addWidget(m_keepRatio, 1, 0, 1, 3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fileGroup);
    layout->addWidget(m_playGroup);
    layout->addStretch(1);

    // The slider and spin box mirror each other: a slider move sets the spin box, whose handler
    // sets the slider back (setValue with an equal value emits nothing, so the loop stops). The
    // spin box handler is the only place the volume reaches the node, and m_updating keeps Fill's
    // own setValue from calling SetVolume.
    connect(m_volumeSlider, &QSlider::valueChanged, m_volume, &QSpinBox::setValue);
    connect(m_volume, qOverload<int>(&QSpinBox::valueChanged), this, [this](int volume) {
        m_volumeSlider->setValue(volume);
        if (!m_updating && m_node)
            m_node->SetVolume(volume);
    });
    // clicked, unlike toggled, is not emitted by setChecked, so Fill's setChecked does not reach
    // the node; the m_updating check guards this path as well.
    connect(m_keepRatio, &QCheckBox::clicked, this, [this](bool keep) {
        if (!m_updating && m_node)
            m_node->SetKeepRatio(keep);
    });
    connect(m_choose, &QPushButton::clicked, this, &KVideoClient::ON_Choose);
    connect(KTranslation::instance(), &KTranslation::LanguageChanged, this,
            &KVideoClient::Translate);
    // Sets the texts once now; later calls come from LanguageChanged.
    Translate();
    // The panel stays disabled until SetNode is given a video node.
    setEnabled(false);
}

QString KVideoClient::Text(const char* source) const
{
    return QCoreApplication::translate(kContext, source);
}

void KVideoClient::Translate()
{
    m_fileGroup->setTitle(Text("File Attribute"));
    m_pathLabel->setText(Text("File Path"));
    m_choose->setText(Text("Choose"));
    m_durationLabel->setText(Text("Duration"));
    m_widthLabel->setText(Text("Width"));
    m_heightLabel->setText(Text("Height"));
    m_playGroup->setTitle(Text("Play"));
    m_volumeLabel->setText(Text("Volume"));
    m_keepRatio->setText(Text("KeepRatio"));
    // Refills only when a node is bound, because Fill reads m_node without checking it; refilling
    // also retranslates the status line's "Sound only" text.
    if (m_node)
        Fill();
}

void KVideoClient::SetNode(KNode* node)
{
    // qobject_cast yields null for null and for any node that is not a KVideoNode, so other kinds
    // of content leave the panel disabled.
    m_node = qobject_cast<KVideoNode*>(node);
    if (!m_node) {
        setEnabled(false);
        return;
    }
    setEnabled(true);
    Fill();
}

void KVideoClient::Fill()
{
    m_updating = true;
    // LoadInfo probes the file again only when its path, size or modification time differ from the
    // last probe, or when the last probe failed.
    const KMediaInfo& info = m_node->LoadInfo();
    m_path->setText(m_node->GetVideo());
    // Duration in seconds with up to six significant digits and an S suffix: 83500 ms shows as
    // 83.5S. A zero or unknown duration leaves the field empty.
    m_duration->setText(info.durationMs > 0
                            ? QString::number(info.durationMs / 1000.0, 'g', 6) + QLatin1Char('S')
                            : QString());
    m_width->setText(info.hasVideo ? QString::number(info.videoSize.width()) : QString());
    m_height->setText(info.hasVideo ? QString::number(info.videoSize.height()) : QString());
    // A failed probe shows its error; a file that probes fine without pictures is marked as sound
    // only; otherwise the status line is emptied.
    if (!info.ok())
        m_status->setText(info.error);
    else if (!info.hasVideo)
        m_status->setText(Text("Sound only"));
    else
        m_status->clear();
    m_volume->setValue(m_node->GetVolume());
    m_keepRatio->setChecked(m_node->IsKeepRatio());
    // Keeping the ratio only matters for a picture, so the box is disabled for sound-only files
    // while it still shows the stored value.
    m_keepRatio->setEnabled(info.hasVideo);
    m_updating = false;
}

void KVideoClient::ON_Choose()
{
    if (!m_node)
        return;
    // The dialog opens in the folder of the current file.
    QString folder = QFileInfo(m_node->GetVideo()).absolutePath();
    const QString file =
        Prompt::OpenFileName(nullptr, Text("Choose Video File"), folder, KVideoPlugin::Filter());
    // A cancelled dialog gives an empty name, and a name that does not exist is ignored; either
    // way the node is left as it was.
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    m_node->SetVideo(file); // restarts the preview
    // Fill then probes the new file and shows its duration, picture size and status.
    Fill();
}

} // namespace Ky::KVideoPlugin
