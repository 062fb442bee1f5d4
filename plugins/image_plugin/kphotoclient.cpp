/*
 * A properties panel for a photo node that adds a Choose button and a keep-ratio check box to the
 * inherited file group. It fills its fields from the node's picture info and lets the user swap
 * the picture or change keep-ratio. m_updating keeps the check box handler from writing to the
 * node while the panel fills itself.
 */
#include "kphotoclient.h"

#include "kappconfig.h"
#include "kimageplugin.h"
#include "kphotonode.h"
#include "kprompt.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace Ky::KImagePlugin {

namespace {
// The panel's texts, for the translation tools (the panel looks them up by this context).
[[maybe_unused]] const char* const kTexts[] = {
    QT_TRANSLATE_NOOP("Ky::KImagePlugin::KPhotoClient", "Choose"),
    QT_TRANSLATE_NOOP("Ky::KImagePlugin::KPhotoClient", "KeepRatio"),
    QT_TRANSLATE_NOOP("Ky::KImagePlugin::KPhotoClient", "Choose Image File"),
};
// The same context as the strings above; KEffectPanel looks the panel's texts up under it.
const char* const kContext = "Ky::KImagePlugin::KPhotoClient";
} // namespace

KPhotoClient::KPhotoClient(QWidget* parent) : KEffectPanel(kContext, parent)
{
    setObjectName(QStringLiteral("KPhotoClient"));
    m_choose = new QPushButton(m_fileGroup);
    m_choose->setObjectName(QStringLiteral("Choose"));
    m_keepRatio = new QCheckBox(m_fileGroup);
    m_keepRatio->setObjectName(QStringLiteral("KeepRatio"));
    m_fileGrid->addWidget(m_keepRatio, 3, 0, 1, 2);
    m_fileGrid->addWidget(m_choose, 3, 3);
    connect(m_choose, &QPushButton::clicked, this, &KPhotoClient::ON_Choose);
    connect(m_keepRatio, &QCheckBox::clicked, this, &KPhotoClient::ON_KeepRatio);
    Translate();
    // The panel stays disabled until SetNode gives it a photo node.
    setEnabled(false);
}

void KPhotoClient::TranslateExtra()
{
    m_choose->setText(Text("Choose"));
    m_keepRatio->setText(Text("KeepRatio"));
}

KPhotoNode* KPhotoClient::photo() const
{
    return qobject_cast<KPhotoNode*>(m_node.data());
}

void KPhotoClient::SetNode(KNode* node)
{
    m_node = qobject_cast<KPhotoNode*>(node);
    // Set before the early returns. For a missing file it stays set, so keep-ratio clicks are
    // ignored until ON_Choose fills the panel again.
    m_updating = true;
    if (!m_node) {
        setEnabled(false);
        return;
    }
    setEnabled(true);
    // The info is loaded before Fill and UpdateGifBlock read it.
    photo()->LoadInfo();
    const QString path = photo()->GetPhoto();
    if (!QFileInfo::exists(path)) {
        // The panel keeps what it showed and takes no edits until another picture is chosen.
        Prompt::Warning(nullptr, Text("Warning"), Text("File %1 not found!").arg(path));
        return;
    }
    Fill(path, photo()->info());
    UpdateGifBlock();
    m_updating = false;
}

void KPhotoClient::UpdateGifBlock()
{
    KPhotoNode* node = photo();
    const bool gif = node->info().isGif;
    // A GIF hides the check box and turns keep-ratio off on the node; a still picture shows the
    // node's saved setting.
    ShowGifFields(gif, node->info());
    m_keepRatio->setVisible(!gif);
    if (gif)
        node->SetKeepRatio(false);
    else
        m_keepRatio->setChecked(node->IsKeepRatio());
}

void KPhotoClient::ON_Choose()
{
    KPhotoNode* node = photo();
    if (!node)
        return;
    KAppConfig* config = KAppConfig::instance();
    const QString file =
        Prompt::OpenFileName(nullptr, Text("Choose Image File"), config->GetLastImageFilePath(),
                             KImagePlugin::PictureFilter());
    // A cancelled dialog returns an empty name.
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    m_updating = true;
    node->SetPhoto(file); // restarts the preview
    // Reloads the info from the new file and drops any duplicate made for the old one.
    node->ResetPhoto();
    // Everything shows the new picture, also after a missing one left the panel stale.
    Fill(file, node->info());
    UpdateGifBlock();
    m_updating = false;
    config->SetLastImageFilePath(file);
}

void KPhotoClient::ON_KeepRatio()
{
    // Ignores clicks while the panel fills itself or holds no photo.
    if (m_updating || !photo())
        return;
    photo()->SetKeepRatio(m_keepRatio->isChecked());
}

} // namespace Ky::KImagePlugin
