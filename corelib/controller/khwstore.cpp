// The controller side of a save request: the received document and the sending-card settings
// are stored under the controller's root directory.

#include "khwstore.h"

#include "khwrules.h"
#include "klogging.h"
#include "kxmlcopy.h"
#include "sthwconfig.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString kValue = QStringLiteral("Value");

// The document as the controller stores it: indented by one space, with the Value of the
// root's Action elements that asked for saving emptied.
QByteArray DocumentToSave(const QByteArray& buffer)
{
    QByteArray out;
    QXmlStreamReader reader(buffer);
    reader.setNamespaceProcessing(false);
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(1);
    Ky::KXmlCopyOptions copy;
    copy.wholeDocument = true;
    copy.editAttributes = [](int depth, QStringView name, QXmlStreamAttributes& attrs) {
        if (depth != 1 || name != QLatin1String("Action"))
            return;
        const QStringView action = attrs.value(kValue);
        if (action != QLatin1String("Save") && action != QLatin1String("SaveToCard"))
            return;
        QXmlStreamAttributes blanked;
        for (const QXmlStreamAttribute& a : std::as_const(attrs))
            blanked.append(a.qualifiedName().toString(),
                           a.qualifiedName() == kValue ? QString() : a.value().toString());
        attrs = blanked;
    };
    Ky::CopyXml(reader, writer, copy);
    // Auto-formatting puts a line break before the declaration.
    if (out.startsWith('\n'))
        out.remove(0, 1);
    return out;
}

QMutex& RootMutex()
{
    static QMutex mutex;
    return mutex;
}

QString& RootSetting()
{
    static QString root;
    return root;
}

bool& RootWasSet()
{
    static bool set = false;
    return set;
}

} // namespace

void SaveHwConfig(const QByteArray& document, unsigned int netCard)
{
    qCInfo(lcController).noquote() << QString::asprintf("net_card = [%X]", netCard);
    const QString root = Ky::ControllerRoot();
    if (root.isEmpty()) {
        qCDebug(lcController) << "SaveHwConfig: no controller root configured, nothing written";
        return;
    }
    const QString dir = root + QStringLiteral("/config/");
    QDir().mkpath(dir);
    QList<unsigned int> ports;
    if (netCard == kAllNetCards)
        ports << 0 << 1;
    else
        ports << netCard;
    for (unsigned int port : ports) {
        const QString path = dir + QStringLiteral("panelsetup%1.xml").arg(port);
        // Written aside and renamed, synced to disk on commit: a controller that loses power
        // keeps its previous configuration rather than half a file.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text) ||
            file.write(document) < 0 || !file.commit()) {
            qCDebug(lcController) << "open " << path << file.errorString();
            continue;
        }
    }
}

namespace Ky {

void StoreSavedDocument(const QByteArray& buffer, ST_HwConfig& c, unsigned int netCard)
{
    const QString controllerRoot = ControllerRoot();
    if (controllerRoot.isEmpty()) {
        qCDebug(lcController) << "save request ignored: no controller root configured";
        return;
    }
    SaveHwConfig(DocumentToSave(buffer), netCard);
    const QString path = controllerRoot + QStringLiteral("/config/send_card_cfg.xml");
    QByteArray sendCard;
    GeneratorConfig(sendCard, c, static_cast<unsigned char>(netCard), QString(), HWG_SendCard);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(sendCard) < 0 ||
        !file.commit()) {
        KY_CONTROLLER_TRACE("open[%s] ERROR:%s", qPrintable(path), qPrintable(file.errorString()));
    }
}

void SetControllerRoot(const QString& path)
{
    QMutexLocker lock(&RootMutex());
    RootSetting() = path;
    RootWasSet() = true;
}

QString ControllerRoot()
{
    QString root;
    {
        QMutexLocker lock(&RootMutex());
        root = RootWasSet() ? RootSetting() : qEnvironmentVariable("KESTROVA_CONTROLLER_ROOT");
    }
    if (root.isEmpty())
        return QString();
    root = QDir::cleanPath(QDir(root).absolutePath());
    // The desktop program never touches the real controller location.
    if (root == QLatin1String("/root/Box") || root.startsWith(QLatin1String("/root/Box/")))
        return QString();
    return root;
}

} // namespace Ky
