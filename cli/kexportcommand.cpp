#include "kexportcommand.h"

#include "kcontrollernode.h"
#include "kmodel.h"
#include "kprojectsession.h"
#include "kxmldataaccess.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace Ky::Cli {

QString KExportCommand::summary() const
{
    return QStringLiteral("copy a project and its media into a directory");
}

QString KExportCommand::help() const
{
    return QStringLiteral(
        "Usage: kestrova-cli export FILE.boo DIR\n"
        "\n"
        "Writes DIR/<name of FILE> with the project's media copied into DIR under their\n"
        "digests, so the copy opens on another machine. Prints the path of the written\n"
        "project. DIR is created when missing; FILE itself is not changed.\n"
        "\n"
        "Options:\n"
        "  -h, --help   this text\n");
}

int KExportCommand::Run(const QStringList& args, Streams& io)
{
    QCommandLineParser parser;
    int code = Parse(parser, args, io);
    if (code != Continue)
        return code;
    QStringList positional;
    code =
        Positionals(parser, {QStringLiteral("FILE.boo"), QStringLiteral("DIR")}, io, &positional);
    if (code != Continue)
        return code;
    const QString source = QFileInfo(positional.at(0)).absoluteFilePath();
    const QString dir = QFileInfo(positional.at(1)).absoluteFilePath();
    // mkpath also creates missing parents and succeeds when DIR already exists.
    if (!QDir().mkpath(dir))
        return Fail(io, QStringLiteral("cannot create the directory %1").arg(positional.at(1)));
    const QString target = QDir(dir).filePath(QFileInfo(source).fileName());
    // Exporting onto the source would replace the project with its exported form.
    if (QFileInfo(target).canonicalFilePath() == QFileInfo(source).canonicalFilePath() &&
        QFileInfo::exists(target))
        return Fail(io, QStringLiteral("DIR must not be the project's own directory"));

    KProjectSession session;
    QString error;
    KNode* node = session.Open(source, &error);
    if (!node)
        return Fail(io, error);
    // A file whose tree holds no screen node is refused before anything is exported.
    if (!node->GetScreenNode())
        return Fail(io, QStringLiteral("%1 holds no screen").arg(positional.at(0)));
    if (!session.model().Export(node, dir)) {
        // The data access error is appended after a colon only when it has text, e.g. "cannot
        // export to out: <reason>".
        const QString why = session.access().ErrorString();
        return Fail(io, QStringLiteral("cannot export to %1%2")
                            .arg(positional.at(1), why.isEmpty() ? QString() : ": " + why));
    }
    io.out << target << '\n';
    return ExitOk;
}

} // namespace Ky::Cli
