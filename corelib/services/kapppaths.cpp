#include "kapppaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Ky {

namespace {

QString WithSlash(const QString& dir)
{
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

QString EnsureDir(const QString& dir)
{
    QDir().mkpath(dir);
    return WithSlash(QDir::cleanPath(QDir(dir).absolutePath()));
}

bool IsWritableDir(const QString& dir)
{
    const QFileInfo info(dir);
    return info.isDir() && info.isWritable();
}

} // namespace

QString KAppPaths::BinDir()
{
    const QString overridden = qEnvironmentVariable("KESTROVA_BIN_DIR");
    if (!overridden.isEmpty())
        return WithSlash(QDir::cleanPath(QDir(overridden).absolutePath()));
    if (QCoreApplication::instance())
        return WithSlash(QCoreApplication::applicationDirPath());
    // No application object yet: fall back to the running executable.
    return WithSlash(QFileInfo(QStringLiteral("/proc/self/exe"))
                         .canonicalFilePath()
                         .section(QLatin1Char('/'), 0, -2));
}

QString KAppPaths::AppDir()
{
    const QString fromEnv = qEnvironmentVariable("KESTROVA_APPDIR");
    if (!fromEnv.isEmpty())
        return EnsureDir(fromEnv);
    const QString bin = BinDir();
    if (IsWritableDir(bin))
        return bin;
    // Not AppDataLocation: that follows the application name, and the program and the
    // command-line tool must share one data root.
    return EnsureDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                     QStringLiteral("/kestrova"));
}

QString KAppPaths::FactoryDir()
{
    return AppDir() + QStringLiteral("factory/");
}

QString KAppPaths::WorkDir()
{
    return AppDir() + QStringLiteral("work/");
}

QString KAppPaths::OutputDir()
{
    return AppDir() + QStringLiteral("outputpath/");
}

QString KAppPaths::SettingDir()
{
    return AppDir() + QStringLiteral("setting/");
}

QString KAppPaths::PluginConfig()
{
    return AppDir() + QStringLiteral("PluginConfig.xml");
}

void KAppPaths::MkdirWorkPath(const QString& name)
{
    const QString output = OutputDir();
    if (QFileInfo::exists(output + name))
        return;
    QDir().mkpath(output);
    QDir(output).mkdir(name);
}

QString KAppPaths::GetUniqueName(const QString& dir, const QString& name, int first)
{
    const QString base = WithSlash(dir);
    if (!QFileInfo::exists(base + name))
        return base + name;
    const QString stem = name.section(QLatin1Char('.'), 0, 0);
    const QString suffix = name.section(QLatin1Char('.'), -1);
    for (int i = first;; ++i) {
        const QString candidate = base + stem + QString::number(i) + QLatin1Char('.') + suffix;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

QString KAppPaths::InstallerLanguageFile()
{
    // The package installs it beside the executable: [Install] Language=<code>.
    return BinDir() + QStringLiteral("installer.ini");
}

} // namespace Ky
