/*
 * Registers the video kind: its name, icon, file patterns, node creation, editing panel and
 * renderer. Files come in through AddFile, a multi-select dialog, or AddFileBasisSuffix, a check
 * by suffix, and both end in AddOne, which probes the file and creates a node only when the probe
 * succeeds. The panel is one widget made on first request and deleted with the plugin; the icon is
 * drawn once and cached.
 */
#include "kvideoplugin.h"

#include "kappconfig.h"
#include "kmodel.h"
#include "kpluginart.h"
#include "kprompt.h"
#include "kvideoclient.h"
#include "kvideonode.h"
#include "kvideorender.h"
#include "scenerender.h"

#include <QFileInfo>
#include <QPainter>
#include <QSettings>

namespace Ky::KVideoPlugin {

namespace {

// Settings key under which AddFile remembers the folder of the first chosen file.
const QString kLastFolder = QStringLiteral("LastVideoFilePath");

// Formats libvlc's base plug-ins read (containers and the codecs usually found in them).
const char* const kSuffixes[] = {"mp4", "m4v",  "mov",  "mkv",  "webm", "avi", "wmv", "asf", "flv",
                                 "mpg", "mpeg", "ts",   "m2ts", "vob",  "3gp", "ogv", "mp3", "wav",
                                 "ogg", "oga",  "flac", "m4a",  "aac",  "wma", "opus"};

// A white play triangle on a dark sign.
QImage IconImage(int size)
{
    // Premultiplied ARGB filled with transparency, so the corners outside the rounded sign stay
    // see-through.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(20, 20, 20));
    painter.setPen(QColor(60, 60, 60));
    // The half-pixel inset keeps the one-pixel border inside the image; the corner radius is an
    // eighth of the side, 8 for a 64-pixel icon.
    painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 8.0, size / 8.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 200, 255));
    // The triangle's left edge stands at 34% of the width and its tip at 78%, centred vertically;
    // for size 64 it spans x from 21.76 to 49.92.
    const QPointF play[3] = {
        {size * 0.34, size * 0.24}, {size * 0.34, size * 0.76}, {size * 0.78, size * 0.5}};
    painter.drawPolygon(play, 3);
    return image;
}

} // namespace

KVideoPlugin::~KVideoPlugin()
{
    // m_client is a QPointer, so when the panel was already destroyed elsewhere data() is null and
    // the delete does nothing.
    delete m_client.data();
}

QString KVideoPlugin::Patterns()
{
    QStringList patterns;
    // Builds "*.mp4 *.m4v ..." in the table's order, lowercase only.
    for (const char* suffix : kSuffixes)
        patterns << QStringLiteral("*.") + QLatin1String(suffix);
    return patterns.join(QLatin1Char(' '));
}

QString KVideoPlugin::Filter()
{
    return tr("Video and sound") + QStringLiteral(" (") + Patterns() + QLatin1Char(')');
}

QString KVideoPlugin::name()
{
    return tr("Video");
}

QString KVideoPlugin::type()
{
    return KVideoNode::TypeName();
}

const QIcon& KVideoPlugin::icon()
{
    // Drawn on the first call and reused afterwards.
    if (m_icon.isNull())
        m_icon = PluginArt::DrawnIcon(IconImage);
    return m_icon;
}

KNode* KVideoPlugin::Create()
{
    return new KVideoNode;
}

INodeClient* KVideoPlugin::GetClient()
{
    // Made once and returned on later calls; if the panel has been destroyed, the QPointer is null
    // and a new one is made.
    if (!m_client)
        m_client = new KVideoClient;
    return m_client.data();
}

IContentRender* KVideoPlugin::CreateAreaRender(KNode* node)
{
    auto* video = qobject_cast<KVideoNode*>(node);
    // Other node kinds get no renderer.
    return video ? new KVideoRender(video) : nullptr;
}

KNode* KVideoPlugin::AddOne(const QString& file, KModel* model, const QModelIndex& parent, int row,
                            QString* error)
{
    // libvlc reads the file before it becomes a content: what it cannot play is refused.
    const KMediaInfo info = KMediaProbe::Probe(file);
    if (!info.ok()) {
        // error may be null, as it is from AddFileBasisSuffix; the probe's message is then
        // dropped.
        if (error)
            *error = info.error;
        return nullptr;
    }
    auto* node = new KVideoNode;
    // The content is named after the file without its last suffix: "clip.final.mp4" becomes
    // "clip.final".
    node->set_name(QFileInfo(file).completeBaseName());
    node->SetVideo(file);
    // InitNewNode must come after SetVideo, since it probes the file the node now holds.
    node->InitNewNode();
    // Without a model the node is still created and returned, but no model holds it.
    if (model)
        model->AddNode(row, parent, node);
    return node;
}

KNode* KVideoPlugin::AddFile(KModel* model, const QModelIndex& parent, int row)
{
    QSettings* settings = KAppConfig::s_setting;
    const QString folder = settings ? settings->value(kLastFolder).toString() : QString();
    const QStringList files =
        Prompt::OpenFileNames(nullptr, tr("Choose Video File"), folder, Filter());
    KNode* last = nullptr;
    // Each file is tried on its own; failures are warned about one by one, and the last node added
    // is returned, or null when none was.
    for (const QString& file : files) {
        QString error;
        if (KNode* node = AddOne(file, model, parent, row, &error))
            last = node;
        else
            Prompt::Warning(nullptr, tr("Warning"), error);
    }
    // The folder of the first chosen file is remembered even when adding that file failed.
    if (!files.isEmpty() && settings)
        settings->setValue(kLastFolder, QFileInfo(files.first()).absolutePath());
    return last;
}

KNode* KVideoPlugin::AddFileBasisSuffix(const QString& file, KModel* model,
                                        const QModelIndex& parent, int row)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    // The suffix is compared in lowercase against the patterns, so "CLIP.MP4" matches; a file
    // without a suffix is refused before any splitting.
    if (suffix.isEmpty() ||
        !Patterns().split(QLatin1Char(' ')).contains(QStringLiteral("*.") + suffix))
        return nullptr;
    return AddOne(file, model, parent, row, nullptr);
}

void KVideoPlugin::D3DLoseDevice()
{
    quint32 first = 0;
    quint32 second = 0;
    GetD3DDevice(&first, &second);
    SetDevice(second);
}

} // namespace Ky::KVideoPlugin
