/*
 * Implements the snapshot command, which renders one program of a project's screen at a chosen
 * moment into a picture file. Run validates the options, the output's format and that the output
 * is not the project. It then opens the screen, checks the program number and the screen size, and
 * refuses to render when any media file of that program is missing. Only then does KSnapshotPlayer
 * play the program and compose the frame at the moment, which is written through QSaveFile. Every
 * failure before the commit returns without replacing the output.
 */
#include "ksnapshotcommand.h"

#include "kappconfig.h"
#include "kcontrollernode.h"
#include "kkeys.h"
#include "klist.h"
#include "kprojectsession.h"
#include "ksnapshotplayer.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

namespace Ky::Cli {

namespace {

// An hour of play is far beyond any snapshot anyone needs and keeps the stepping bounded.
constexpr int kMaxMoment = 60 * 60 * 1000;

struct Options
{
    QString project;
    QString output;
    // One-based, as on the command line; the program's child index is this minus one.
    int program = 1;
    // Left at -1 only until parsing, since Positionals requires --at.
    int at = -1;
};

// The picture format the output's suffix names ("jpg" gives JPEG), empty when no installed
// writer knows it.
QByteArray FormatOf(const QString& output)
{
    // The suffix is lowercased before the lookup: "OUT.JPG" gives "jpg". No suffix, or one no
    // QImageWriter format lists, gives an empty result.
    const QByteArray suffix = QFileInfo(output).suffix().toLower().toLatin1();
    if (suffix.isEmpty() || !QImageWriter::supportedImageFormats().contains(suffix))
        return QByteArray();
    return suffix;
}

// True when both names lead to one file: the same path, a symbolic or a hard link.
bool SameFile(const QString& a, const QString& b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    // An output that does not exist yet cannot be the project, so a new file passes.
    if (!first.exists() || !second.exists())
        return false;
    // Canonical paths resolve symbolic links and relative names.
    if (first.canonicalFilePath() == second.canonicalFilePath())
        return true;
#if defined(Q_OS_UNIX)
    struct stat sa = {};
    struct stat sb = {};
    // On Unix, matching device and inode numbers also catch hard links, whose canonical paths
    // differ.
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
#else
    // On other platforms, hard links to the project are not detected.
    return false;
#endif
}

// The media files the nodes under node name that are not there, each once, in tree order.
void CollectMissingMedia(const KNode* node, QStringList* missing)
{
    // Only nodes holding a file list are checked; each name is tested as stored, with QFileInfo.
    if (const KList* files = node->lists().value(KData::FileListKey)) {
        for (const KList::Item* row : files->items()) {
            const QString name = row->value(Keys::FileName);
            // Empty names are skipped and duplicates are dropped, so each missing file is reported
            // once.
            if (!name.isEmpty() && !QFileInfo(name).isFile() && !missing->contains(name))
                missing->append(name);
        }
    }
    // Depth-first recursion gives tree order.
    for (const KNode* child : node->children())
        CollectMissingMedia(child, missing);
}

QStringList KnownFormats()
{
    QStringList names;
    for (const QByteArray& format : QImageWriter::supportedImageFormats())
        names << QString::fromLatin1(format);
    return names;
}

} // namespace

QString KSnapshotCommand::summary() const
{
    return QStringLiteral("write the preview frame of a program at a moment as a picture");
}

QString KSnapshotCommand::help() const
{
    return QStringLiteral(
        "Usage: kestrova-cli snapshot FILE.boo [--program N] --at MS OUT.png\n"
        "\n"
        "Plays program N (1 = the first, the default) of the screen of FILE.boo in the\n"
        "render service without a display and writes the frame composed MS milliseconds\n"
        "after the start (0 to 3600000) to OUT.png, at the screen's size. The clock is\n"
        "stepped, not waited for, so the same project and moment give the same picture.\n"
        "The suffix of OUT chooses the format (.png, .jpg, .bmp, ...). OUT is replaced only\n"
        "once the picture is complete; it must not be FILE itself. Fails, writing nothing,\n"
        "when a media file of the program is missing. A video shows the frame of that\n"
        "moment of its play, found by decoding the video from its start at normal speed,\n"
        "so a video moment takes as long to make as it takes to play.\n"
        "\n"
        "Options:\n"
        "  -a, --at MS         the moment, in milliseconds after the start\n"
        "  -p, --program N     the program to play, 1 = the first (default)\n"
        "  -h, --help          this text\n");
}

int KSnapshotCommand::Run(const QStringList& args, Streams& io)
{
    QCommandLineParser parser;
    const QCommandLineOption programOption({QStringLiteral("p"), QStringLiteral("program")},
                                           QString(), QStringLiteral("N"));
    const QCommandLineOption atOption({QStringLiteral("a"), QStringLiteral("at")}, QString(),
                                      QStringLiteral("MS"));
    parser.addOptions({programOption, atOption});
    int code = Parse(parser, args, io);
    if (code != Continue)
        return code;
    QStringList positional;
    code =
        Positionals(parser, {QStringLiteral("FILE.boo"), QStringLiteral("OUT.png")}, io,
                    &positional, parser.isSet(atOption) ? QStringList() : QStringList{"--at MS"});
    if (code != Continue)
        return code;
    Options options;
    // The upper bound of 1 << 20 (1048576) only limits parsing; the real limit is checked against
    // the screen's program count below.
    if (parser.isSet(programOption) &&
        !ParseNumber(parser.value(programOption), 1, 1 << 20, &options.program))
        return Fail(io, QStringLiteral("--program takes a number from 1"), ExitUsage);
    if (!ParseNumber(parser.value(atOption), 0, kMaxMoment, &options.at))
        return Fail(io, QStringLiteral("--at takes milliseconds from 0 to %1").arg(kMaxMoment),
                    ExitUsage);
    options.project = positional.at(0);
    options.output = positional.at(1);
    // Checked before the project is opened, so a bad suffix fails quickly and lists the known
    // formats.
    const QByteArray format = FormatOf(options.output);
    if (format.isEmpty()) {
        return Fail(io,
                    QStringLiteral("%1: the suffix names no picture format this tool writes "
                                   "(known: %2)")
                        .arg(options.output, KnownFormats().join(QStringLiteral(", "))),
                    ExitUsage);
    }
    // Writing the picture over the project would destroy it.
    if (SameFile(options.project, options.output))
        return Fail(io, QStringLiteral("%1 is the project itself; choose another output file")
                            .arg(options.output));

    KProjectSession session;
    QString error;
    KControllerNode* screen = session.OpenScreen(options.project, &error);
    if (!screen)
        return Fail(io, error);
    // With 3 programs, --program 4 fails here, so the later program - 1 index is always in range.
    if (options.program > screen->children().size()) {
        return Fail(io, QStringLiteral("%1 has %2 program(s), not %3")
                            .arg(options.project)
                            .arg(screen->children().size())
                            .arg(options.program));
    }
    const QSize size = screen->size();
    // Each side must be between 1 and 8192 pixels before a renderer of that size is created.
    if (size.width() < 1 || size.height() < 1 || size.width() > 8192 || size.height() > 8192)
        return Fail(io, QStringLiteral("the screen size %1x%2 cannot be previewed")
                            .arg(size.width())
                            .arg(size.height()));

    // Missing media would play as an empty area: a picture that looks right but is not.
    QStringList missing;
    // Only the chosen program's media are checked, not those of the other programs.
    CollectMissingMedia(screen->children().at(options.program - 1), &missing);
    if (!missing.isEmpty())
        return Fail(
            io,
            QStringLiteral("media file(s) missing: %1").arg(missing.join(QStringLiteral(", "))));

    // The refresh rate becomes the player's stepping interval.
    KSnapshotPlayer player(size, KAppConfig::instance()->RefreshRate());
    if (!player.isReady())
        return Fail(io, QStringLiteral("the render service did not start"));
    player.Play(screen->children().at(options.program - 1));
    // FrameAt steps the play clock up to the moment rather than waiting for it.
    const QImage frame = player.FrameAt(options.at);
    if (frame.isNull())
        return Fail(io, QStringLiteral("no frame was composed"));
    // Through a save file, so a failed write leaves whatever stood there before.
    QSaveFile file(options.output);
    if (!file.open(QIODevice::WriteOnly))
        return Fail(io,
                    QStringLiteral("cannot write %1: %2").arg(options.output, file.errorString()));
    QImageWriter writer(&file, format);
    if (!writer.write(frame))
        return Fail(
            io, QStringLiteral("cannot write %1: %2").arg(options.output, writer.errorString()));
    // The target file is replaced only at commit; every earlier return leaves it untouched.
    if (!file.commit())
        return Fail(io,
                    QStringLiteral("cannot write %1: %2").arg(options.output, file.errorString()));
    return ExitOk;
}

} // namespace Ky::Cli
