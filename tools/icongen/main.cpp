// icongen <output dir> [<hicolor dir> <application icon> <mime type icon>]: draws the launcher's
// icons and writes icons.qrc beside them; with the last three, also the logo as the desktop's
// application and project file icons at the icon theme's usual sizes.

#include "icons.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

namespace {

// Writes data to path unless the file already holds exactly those bytes; returns false and prints
// the path when writing fails.
bool WriteFile(const QString& path, const QByteArray& data)
{
    // Unchanged files keep their time stamp, so rcc and everything after it stay built.
    QFile existing(path);
    // A file that cannot be read, or whose bytes differ, is rewritten.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == data)
        return true;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        std::fprintf(stderr, "icongen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Encodes the image as PNG in memory; the result is empty when encoding fails, which main checks.
QByteArray Png(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// <dir>/<n>x<n>/apps/<appIcon>.png and .../mimetypes/<mimeIcon>.png for the usual sizes.
bool WriteThemeIcons(const QDir& dir, const QString& appIcon, const QString& mimeIcon)
{
    // With several icons named "logo", the last one found is used; without one, no theme icon is
    // written.
    const IconGen::Icon* logo = nullptr;
    for (const IconGen::Icon& icon : IconGen::Icons())
        if (icon.name == QLatin1String("logo"))
            logo = &icon;
    if (!logo)
        return false;
    bool ok = true;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const QByteArray png = Png(IconGen::Render(*logo, size));
        const QString base = QStringLiteral("%1x%1/").arg(size);
        // Each call comes before the "&& ok", so a failure at one size still lets the other sizes
        // be written, and ok stays false once any step has failed.
        ok = dir.mkpath(base + QStringLiteral("apps")) &&
             dir.mkpath(base + QStringLiteral("mimetypes")) && ok;
        ok = WriteFile(
                 dir.filePath(base + QStringLiteral("apps/") + appIcon + QStringLiteral(".png")),
                 png) &&
             ok;
        ok = WriteFile(dir.filePath(base + QStringLiteral("mimetypes/") + mimeIcon +
                                    QStringLiteral(".png")),
                       png) &&
             ok;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Only the output directory, or all four arguments, are accepted; a wrong count exits with 2,
    // other failures with 1.
    if (argc != 2 && argc != 5) {
        std::fprintf(stderr, "usage: icongen <output dir> [<hicolor dir> <application icon> "
                             "<mime type icon>]\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("images"))) {
        std::fprintf(stderr, "icongen: cannot create %s/images\n", argv[1]);
        return 1;
    }

    QStringList files;
    bool ok = true;
    // Each icon is rendered at the default size of 48; an empty PNG stops the run at once, before
    // icons.qrc is written.
    for (const IconGen::Icon& icon : IconGen::Icons()) {
        const QByteArray png = Png(IconGen::Render(icon));
        if (png.isEmpty()) {
            std::fprintf(stderr, "icongen: PNG encoding failed for %s\n", qPrintable(icon.name));
            return 1;
        }
        const QString name = QStringLiteral("images/") + icon.name + QStringLiteral(".png");
        // Failures are gathered in ok so the remaining files are still written.
        ok = WriteFile(out.filePath(name), png) && ok;
        files << name;
        // The logo is also wrapped into an ICO, written both inside images/ and beside it, and
        // both paths are listed in the resource file.
        if (icon.name == QLatin1String("logo")) {
            const QByteArray ico = IconGen::IcoFromPng(png, IconGen::kSize);
            ok = WriteFile(out.filePath(QStringLiteral("images/logo.ico")), ico) && ok;
            ok = WriteFile(out.filePath(QStringLiteral("logo.ico")), ico) && ok;
            files << QStringLiteral("images/logo.ico") << QStringLiteral("logo.ico");
        }
    }

    QByteArray qrc;
    QTextStream stream(&qrc);
    stream << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    for (const QString& file : files)
        stream << "    <file>" << file << "</file>\n";
    stream << "</qresource>\n</RCC>\n";
    // The stream buffers its output, so it must be flushed before qrc holds the whole text.
    stream.flush();
    // Written through WriteFile like the images, so an unchanged resource file keeps its time
    // stamp.
    ok = WriteFile(out.filePath(QStringLiteral("icons.qrc")), qrc) && ok;
    if (argc == 5)
        ok = WriteThemeIcons(QDir(QString::fromLocal8Bit(argv[2])), QString::fromLocal8Bit(argv[3]),
                             QString::fromLocal8Bit(argv[4])) &&
             ok;
    return ok ? 0 : 1;
}
