/*
 * Provides the photo node kind: its name, type and icon, one shared properties panel, previews for
 * photo nodes, and the insertion of picture files as new photo nodes. A file is offered in dialogs
 * only when a reader for its suffix is installed, and it is fully decoded once before a node is
 * made for it.
 */
#include "kimageplugin.h"

#include "kappconfig.h"
#include "kimagelimits.h"
#include "kmodel.h"
#include "kphotoclient.h"
#include "kphotonode.h"
#include "kphotorender.h"
#include "kprompt.h"
#include "scenerender.h"

#include <QFileInfo>
#include <QImageReader>

namespace Ky::KImagePlugin {

KImagePlugin::~KImagePlugin()
{
    // m_client is a QPointer, so data() is null once the panel has been destroyed elsewhere, and
    // deleting null does nothing.
    delete m_client.data();
}

QString KImagePlugin::name()
{
    return tr("Photo");
}

QString KImagePlugin::type()
{
    return KPhotoNode::TypeName();
}

const QIcon& KImagePlugin::icon()
{
    if (m_icon.isNull())
        m_icon = QIcon(QStringLiteral(":/knodephoto/images/icon.png"));
    return m_icon;
}

KNode* KImagePlugin::Create()
{
    return new KPhotoNode;
}

INodeClient* KImagePlugin::GetClient()
{
    // One panel is made on first request and reused; it is made again if it has been destroyed.
    if (!m_client)
        m_client = new KPhotoClient;
    return m_client.data();
}

IContentRender* KImagePlugin::CreateAreaRender(KNode* node)
{
    auto* photo = qobject_cast<KPhotoNode*>(node);
    // Nodes of any other kind get no render.
    return photo ? new KPhotoRender(photo) : nullptr;
}

KNode* KImagePlugin::Insert(const QString& file, KModel* model, const QModelIndex& parent, int row,
                            bool warn)
{
    QImageReader reader(file);
    // The whole picture is decoded only to prove that it loads; the node keeps just the path.
    if (reader.read().isNull()) {
        if (!warn)
            return nullptr;
        // A picture beyond the decoding limit is not damaged: say what is wrong with it.
        const QSize size = QImageReader(file).size();
        // The too-large text is chosen only when ImageLimits reports the header size as over the
        // limit; otherwise the file is reported as corrupted.
        const QString text =
            ImageLimits::TooLarge(size)
                ? tr("Load [") + file +
                      tr("] Failure! The picture is too large: %1 x %2 pixels, more than %3 "
                         "megapixels.")
                          .arg(size.width())
                          .arg(size.height())
                          .arg(ImageLimits::MaxMegapixels)
                : tr("Load [") + file + tr("] Failure! File is corrupted?");
        Prompt::Warning(nullptr, tr("Warning"), text);
        return nullptr;
    }
    auto* node = new KPhotoNode;
    node->set_name(QFileInfo(file).baseName());
    node->SetPhoto(file);
    node->InitNewNode();
    // Without a model the node is returned but added nowhere.
    if (model)
        model->AddNode(row, parent, node);
    return node;
}

KNode* KImagePlugin::AddFile(KModel* model, const QModelIndex& parent, int row)
{
    KAppConfig* config = KAppConfig::instance();
    const QStringList files = Prompt::OpenFileNames(
        nullptr, tr("Choose Image File"), config->GetLastImageFilePath(), PictureFilter());
    KNode* last = nullptr;
    // Files that fail to load are skipped; the result is the last node made, or null if none
    // loaded.
    for (const QString& file : files) {
        if (KNode* node = Insert(file, model, parent, row, true))
            last = node;
    }
    // The first chosen file is remembered even when it failed to load.
    if (!files.isEmpty())
        config->SetLastImageFilePath(files.first());
    return last;
}

KNode* KImagePlugin::AddFileBasisSuffix(const QString& file, KModel* model,
                                        const QModelIndex& parent, int row)
{
    const QString suffix = QFileInfo(file).suffix();
    // The suffix is matched case-insensitively as text within the joined filter string.
    if (suffix.isEmpty() || !SupportSuffix().contains(suffix, Qt::CaseInsensitive))
        return nullptr;
    return Insert(file, model, parent, row, false);
}

QString KImagePlugin::SupportSuffix()
{
    return PictureFilter();
}

QString KImagePlugin::PictureFilter()
{
    QStringList patterns =
        KAppConfig::instance()->SuportImage().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    patterns << QStringLiteral("*.tif") << QStringLiteral("*.webp");
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    QStringList offered;
    for (const QString& pattern : std::as_const(patterns)) {
        // mid(2) strips the "*." prefix; the rest is compared with Qt's installed format names,
        // and duplicate patterns are dropped.
        const QByteArray suffix = pattern.mid(2).toLower().toLatin1();
        if (pattern.startsWith(QLatin1String("*.")) && readable.contains(suffix) &&
            !offered.contains(pattern))
            offered << pattern;
    }
    return offered.join(QLatin1Char(' '));
}

void KImagePlugin::D3DLoseDevice()
{
    quint32 first = 0;
    quint32 second = 0;
    // Only the second value GetD3DDevice reports is passed to SetDevice.
    GetD3DDevice(&first, &second);
    SetDevice(second);
}

} // namespace Ky::KImagePlugin
