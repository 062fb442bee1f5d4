/*
 * Maps the controller's fixed device paths onto a configurable root and reads two facts from files
 * found there: the screen size from a device XML file, and whether the USB folder holds a video
 * file. Both readers go through ControllerPath, so with KESTROVA_CONTROLLER_ROOT unset they read
 * the absolute paths as written.
 */
#include "kdevicefiles.h"

#include "klogging.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace Ky {

// Files the controller keeps for itself live below its root; on a desktop machine there is
// none unless the controller emulator configures one.
QString KDeviceFiles::ControllerPath(const QString& devicePath)
{
    const QString root = qEnvironmentVariable("KESTROVA_CONTROLLER_ROOT");
    if (root.isEmpty())
        return devicePath;
    QString relative = devicePath;
    // Strips a leading /root/ or /root/Box/, so with root "/emu" the path
    // "/root/Box/config/dev_info.xml" becomes "/emu/config/dev_info.xml"; a path outside /root is
    // appended whole, keeping its leading slash.
    relative.remove(QRegularExpression(QStringLiteral("^/root/(Box/)?")));
    const QString base = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return base + relative;
}

QSize KDeviceFiles::GetScreenSize()
{
    // 640x480 is returned whenever the file is missing, malformed or has another root element; a
    // dimension whose element is absent keeps its default here.
    QSize size(640, 480);
    const QString path = ControllerPath(QStringLiteral("/root/Box/config/dev_info.xml"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return size;
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(&file, &message, &line, &column)) {
        qCDebug(lcCore, "read [%s],xml error[%s], line[%d] code[%d].", qPrintable(path),
                qPrintable(message), line, column);
        return size;
    }
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("device"))
        return size;
    for (QDomElement child = root.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        // Value is read as unsigned, so a non-numeric or negative attribute yields 0 for that
        // dimension; if a tag repeats, the last one wins.
        if (child.tagName() == QLatin1String("ScreenWidth"))
            size.setWidth(int(child.attribute(QStringLiteral("Value")).toUInt()));
        else if (child.tagName() == QLatin1String("ScreenHeight"))
            size.setHeight(int(child.attribute(QStringLiteral("Value")).toUInt()));
    }
    return size;
}

bool KDeviceFiles::UsbDirHasVideoFile()
{
    static const QStringList kVideoSuffixes = {
        QStringLiteral("mp4"), QStringLiteral("mkv"), QStringLiteral("avi"),
        QStringLiteral("flv"), QStringLiteral("3gp"), QStringLiteral("dat"),
        QStringLiteral("ts"),  QStringLiteral("mpg"), QStringLiteral("f4v")};
    const QDir dir(ControllerPath(QStringLiteral("/root/usb_dev/")));
    const QFileInfoList files = dir.entryInfoList(QDir::Files);
    for (const QFileInfo& file : files) {
        // The test ignores case, looks only at the text after the last dot, and covers only
        // regular files directly in the folder, not subfolders.
        if (kVideoSuffixes.contains(file.suffix().toLower()))
            return true;
    }
    return false;
}

} // namespace Ky
