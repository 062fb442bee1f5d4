/*
 * Backs the test entry point. Environment points the app, config, data and runtime directories at
 * fresh owner-only subdirectories of one temporary directory and sets loopback networking and
 * non-interactive mode, all before QApplication exists. SaveScreenshot writes a PNG only when
 * KESTROVA_SCREENSHOT_DIR is set. VisibleDialogs reports the class names of the shown QDialog
 * children.
 */
#include "ktestmain.h"

#include <QDialog>
#include <QDir>
#include <QWidget>

namespace Ky::Test {

void SaveScreenshot(const QImage& image, const QString& name)
{
    const QString dir = qEnvironmentVariable("KESTROVA_SCREENSHOT_DIR");
    if (dir.isEmpty() || image.isNull())
        return;
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
    if (!image.save(path, "PNG"))
        qWarning("cannot save the screenshot %s", qPrintable(path));
}

void SaveScreenshot(QWidget* widget, const QString& name)
{
    // Returns before grabbing when no directory is set, so tests pay nothing for screenshots by
    // default.
    if (!widget || qEnvironmentVariableIsEmpty("KESTROVA_SCREENSHOT_DIR"))
        return;
    // Sized to its hint before grabbing, so the image does not depend on whatever size the widget
    // had.
    widget->adjustSize();
    SaveScreenshot(widget->grab().toImage(), name);
}

QStringList VisibleDialogs(const QObject* parent)
{
    QStringList shown;
    for (const QDialog* dialog : parent->findChildren<QDialog*>())
        if (dialog->isVisible())
            shown << QString::fromLatin1(dialog->metaObject()->className());
    shown.sort();
    return shown;
}

Environment::Environment()
{
    const QString base = m_dir.path();
    const auto make = [&base](const char* name) {
        const QString path = base + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(path);
        // Owner-only access, which the XDG rules require of XDG_RUNTIME_DIR.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path.toLocal8Bit();
    };
    qputenv("KESTROVA_APPDIR", make("app"));
    qputenv("XDG_CONFIG_HOME", make("config"));
    qputenv("XDG_DATA_HOME", make("data"));
    qputenv("XDG_RUNTIME_DIR", make("runtime"));
    qputenv("KESTROVA_NET", "loopback");
    qputenv("KESTROVA_NONINTERACTIVE", "1");
    // A platform chosen by the caller is kept; otherwise widgets render offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace Ky::Test
