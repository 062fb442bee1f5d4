#pragma once

#include "kcore_global.h"

#include <QString>

namespace Ky {

// Where the application's files live. Every directory ends with a slash. Needs no
// configuration object, so anything may ask at any time.
class KCORE_EXPORT KAppPaths
{
public:
    // Read-only payload (translations, default files, the demo project): the executable's
    // directory in the build tree or a portable copy of it, <prefix>/share/kestrova/ when
    // installed. KESTROVA_BIN_DIR overrides it for programs that run elsewhere, such as tests.
    static QString BinDir();
    // The plug-in modules: BinDir() + "plugins/", or <prefix>/lib/kestrova/plugins/ when
    // installed.
    static QString PluginDir();
    // The data root: KESTROVA_APPDIR when set, else BinDir when writable and not installed,
    // else the per-user data location. Created when missing.
    static QString AppDir();
    static QString FactoryDir();
    static QString WorkDir();
    static QString OutputDir();
    static QString SettingDir();
    static QString PluginConfig();
    // Creates OutputDir() + name (and OutputDir() itself) when missing.
    static void MkdirWorkPath(const QString& name);
    // Where the installer leaves its language code on this platform.
    static QString InstallerLanguageFile();

    // True when executableDir is the bin/ of an installed tree: no payload beside it, and the
    // default config.xml where the installation puts it.
    static bool IsInstalledLayout(const QString& executableDir);

    // dir + "/" + name when free, else dir + base + i + "." + suffix for the first free
    // i >= first (base up to the first dot, suffix after the last).
    static QString GetUniqueName(const QString& dir, const QString& name, int first);

private:
    static QString ExecutableDir();
};

} // namespace Ky
