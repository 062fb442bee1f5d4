// Feeds arbitrary bytes as a brightness schedule file to the section list, the reader and the
// merging writer.

#include "klist.h"
#include "operatebrightnessxml.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {
QTemporaryDir* g_dir = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("kestrova.controller.debug=false"));
    // One temporary directory for the whole run; every input overwrites the same file in it.
    g_dir = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = g_dir->filePath(QStringLiteral("brightness.xml"));
    {
        QFile f(path);
        // A file that cannot be opened is a failure of the harness, not of the input.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        // The block closes the file before any reader opens the path.
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const QStringList sections = Ky::OperateBrightnessXml::GetPortTypeList(path);
    Ky::OperateBrightnessXml xml;
    // Whether section "One" reads is recorded before the writer touches the file, since the later
    // checks depend on it.
    const bool readable = xml.read(path, QStringLiteral("One")).ok();
    for (const QString& s : sections)
        xml.read(path, s);

    // Gives the record a setting and a list entry, so the writer has something to merge.
    xml.SetAttribute(QStringLiteral("bs_setting"), QStringLiteral("bs_custom"));
    xml.GetList(QStringLiteral("BrightSettingList"))
        ->AddItem()
        ->insert(QStringLiteral("Check"), QStringLiteral("1"));
    const Ky::KStatus merged = xml.writer(path, QStringLiteral("One"), true);
    if (merged && !readable)
        std::abort(); // only a file we could read takes a merge
    if (!merged && !merged.error().contains(path))
        std::abort(); // a failure names the file
    if (merged) {
        // After a successful merge, the file is listed again and "One" must be its last section.
        const QStringList after = Ky::OperateBrightnessXml::GetPortTypeList(path);
        if (after.isEmpty() || after.last() != QLatin1String("One"))
            std::abort();
    }
    return 0;
}
