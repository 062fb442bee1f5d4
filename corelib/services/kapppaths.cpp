#include "kapppaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// Where share/kestrova and lib/kestrova/plugins lie relative to bin/ once installed (set by the
// build from the install layout).
#ifndef KESTROVA_REL_DATADIR
#define KESTROVA_REL_DATADIR "../share/kestrova"
#endif
#ifndef KESTROVA_REL_PLUGINDIR
#define KESTROVA_REL_PLUGINDIR "../lib/kestrova/plugins"
#endif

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

QString KAppPaths::ExecutableDir()
{
    if (QCoreApplication::instance())
        return WithSlash(QCoreApplication::applicationDirPath());
    // No application object yet: fall back to the running executable.
    return WithSlash(QFileInfo(QStringLiteral("/proc/self/exe"))
                         .canonicalFilePath()
                         .section(QLatin1Char('/'), 0, -2));
}

bool KAppPaths::IsInstalledLayout(const QString& executableDir)
{
    // The build tree (and a portable copy of it) carries its payload beside the executables;
    // an installed tree keeps it under share/, and must never be taken for a portable one.
    const QDir bin(executableDir);
    if (QFileInfo::exists(bin.filePath(QStringLiteral("config.xml"))))
        return false;
    return QFileInfo(bin.filePath(QStringLiteral(KESTROVA_REL_DATADIR "/config.xml"))).isFile();
}

QString KAppPaths::BinDir()
{
    const QString overridden = qEnvironmentVariable("KESTROVA_BIN_DIR");
    if (!overridden.isEmpty())
        return WithSlash(QDir::cleanPath(QDir(overridden).absolutePath()));
    const QString exeDir = ExecutableDir();
    if (IsInstalledLayout(exeDir))
        return WithSlash(QDir::cleanPath(exeDir + QStringLiteral(KESTROVA_REL_DATADIR)));
    return exeDir;
}

QString KAppPaths::PluginDir()
{
    if (qEnvironmentVariableIsEmpty("KESTROVA_BIN_DIR")) {
        const QString exeDir = ExecutableDir();
        if (IsInstalledLayout(exeDir))
            return WithSlash(QDir::cleanPath(exeDir + QStringLiteral(KESTROVA_REL_PLUGINDIR)));
    }
    return BinDir() + QStringLiteral("plugins/");
}

QString KAppPaths::AppDir()
{
    const QString fromEnv = qEnvironmentVariable("KESTROVA_APPDIR");
    if (!fromEnv.isEmpty())
        return EnsureDir(fromEnv);
    // A portable tree (the build tree too) keeps its data beside the executable when it may
    // write there. An installed program never writes beside its files, even as root.
    const QString bin = BinDir();
    const bool installed =
        qEnvironmentVariableIsEmpty("KESTROVA_BIN_DIR") && IsInstalledLayout(ExecutableDir());
    if (!installed && IsWritableDir(bin))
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
    // Shipped with the read-only payload: [Install] Language=<code>.
    return BinDir() + QStringLiteral("installer.ini");
}

} // namespace Ky
