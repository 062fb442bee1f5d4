/*
 * Implements generate. It checks that DIR may be cleared, opens the screen of FILE.boo and hands
 * it to PrepareAndGenerateScreen. It then prints each produced file as "path md5". The guard runs
 * before the project is opened, so a refused directory costs no loading.
 */
#include "kgeneratecommand.h"

#include "kcontrollernode.h"
#include "kmodel.h"
#include "kprojectsession.h"
#include "kscreenoutput.h"
#include "ksendfileinfo.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace Ky::Cli {

namespace {

// Generating clears the directory first. Only an empty directory, or one that already
// holds a send set, is cleared without being told to.
bool SafeToClear(const QString& dir)
{
    // A missing directory counts as safe. Hidden and system entries count toward non-empty, so a
    // directory holding only a dotfile is refused. A regular file named config.boo marks an
    // earlier send set.
    const QDir d(dir);
    if (!d.exists())
        return true;
    return d.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System) ||
           QFileInfo(d.filePath(QStringLiteral("config.boo"))).isFile();
}

} // namespace

QString KGenerateCommand::summary() const
{
    return QStringLiteral("write the send set of a project into a directory");
}

QString KGenerateCommand::help() const
{
    return QStringLiteral(
        "Usage: kestrova-cli generate [--force] FILE.boo DIR\n"
        "\n"
        "Prepares the screen of FILE.boo for output (a picture too large for the controller is\n"
        "replaced by its scaled duplicate) and writes the files a controller needs into DIR:\n"
        "every media file under its MD5 digest, \"config.boo\" and its copy under its digest.\n"
        "Prints one line \"path md5\" per file. DIR is emptied first; a directory that is not\n"
        "empty and holds no earlier send set is refused unless --force is given.\n"
        "\n"
        "Options:\n"
        "  -f, --force   clear DIR even when it holds other files\n"
        "  -h, --help    this text\n");
}

int KGenerateCommand::Run(const QStringList& args, Streams& io)
{
    QCommandLineParser parser;
    const QCommandLineOption forceOption(QStringList{QStringLiteral("f"), QStringLiteral("force")});
    parser.addOption(forceOption);
    int code = Parse(parser, args, io);
    if (code != Continue)
        return code;
    QStringList positional;
    code =
        Positionals(parser, {QStringLiteral("FILE.boo"), QStringLiteral("DIR")}, io, &positional);
    if (code != Continue)
        return code;
    const bool force = parser.isSet(forceOption);
    const QString dir = QFileInfo(positional.at(1)).absoluteFilePath();
    // A path that exists as a plain file is refused here. QDir does not see it as an existing
    // directory, so SafeToClear would pass it as missing.
    if (QFileInfo(dir).exists() && !QFileInfo(dir).isDir())
        return Fail(io, QStringLiteral("%1 is not a directory").arg(positional.at(1)));
    // --force skips the guard entirely.
    if (!force && !SafeToClear(dir)) {
        return Fail(io, QStringLiteral("%1 is not empty and holds no send set; generating "
                                       "would delete its files. Give --force to clear it.")
                            .arg(positional.at(1)));
    }

    KProjectSession session;
    QString error;
    KControllerNode* screen = session.OpenScreen(positional.at(0), &error);
    if (!screen)
        return Fail(io, error);
    QList<KSendFileInfo> files;
    // KStatus tests false on failure and carries the message. files is filled by the call and
    // printed only on success.
    if (const KStatus made = PrepareAndGenerateScreen(session.model(), screen, dir, files); !made)
        return Fail(io, made.error());
    for (const KSendFileInfo& file : std::as_const(files))
        io.out << file.path << ' ' << file.md5 << '\n';
    return ExitOk;
}

} // namespace Ky::Cli
