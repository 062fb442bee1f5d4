/*
 * Reads or sends a controller's brightness schedule file. Run checks the action and arguments and,
 * for set, that the schedule file parses and holds at least one plan. It then runs a network
 * search until the controller ID is found or --wait runs out, and starts a KLuminance request that
 * shares that search service. Its signals set `status`, and for get also the path of the received
 * file. On success, get copies that file to FILE or to standard output and removes it.
 */
#include "kbrightnesscommand.h"

#include "kluminance.h"
#include "ksearchservice.h"
#include "ktranslation.h"
#include "operatebrightnessxml.h"

#include <QCommandLineParser>
#include <QEventLoop>
#include <QFile>
#include <QSaveFile>
#include <QTimer>

namespace Ky::Cli {

QString KBrightnessCommand::summary() const
{
    return QStringLiteral("read or send the brightness plan of a controller");
}

QString KBrightnessCommand::help() const
{
    return QStringLiteral(
        "Usage: kestrova-cli brightness get [options] ID [FILE]\n"
        "       kestrova-cli brightness set [options] ID FILE\n"
        "\n"
        "get writes the controller's brightness schedule file to FILE, or to standard output.\n"
        "set sends FILE, a brightness schedule file, to the controller. The controller is\n"
        "looked for on the network (KESTROVA_SEARCH_PORT names the search port).\n"
        "\n"
        "Options:\n"
        "  --wait MS    how long to look for the controller (default 5000)\n"
        "  -h, --help   this text\n");
}

namespace {

// Runs the event loop until done() or the time is up.
bool WaitFor(const std::function<bool()>& done, int ms)
{
    // Checks done() every 20 ms and quits at the deadline; done() is also checked before the loop
    // starts, so a condition that already holds returns at once, and the result is done() as it
    // stands at the end.
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(20);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    tick.start();
    if (!done())
        loop.exec();
    return done();
}

// Turns a numeric status from the controller layer into its translated message.
QString StatusText(int status)
{
    return KTranslation::instance()->translateFromErrorCode(status);
}

} // namespace

int KBrightnessCommand::Run(const QStringList& args, Streams& io)
{
    QCommandLineParser parser;
    const QCommandLineOption wait(QStringLiteral("wait"), QString(), QStringLiteral("MS"),
                                  QStringLiteral("5000"));
    parser.addOption(wait);
    int code = Parse(parser, args, io);
    if (code != Continue)
        return code;
    const QStringList positional = parser.positionalArguments();
    const QString action = positional.value(0);
    if (action != QLatin1String("get") && action != QLatin1String("set"))
        return Usage(io, action.isEmpty() ? QStringLiteral("missing get or set")
                                          : QStringLiteral("unknown action %1").arg(action));
    const bool get = action == QLatin1String("get");
    // get needs at least the ID, set needs the ID and FILE, and more than three words are refused
    // below.
    if (positional.size() < 2 || (!get && positional.size() < 3))
        return Usage(io, get ? QStringLiteral("missing ID") : QStringLiteral("missing ID or FILE"));
    if (positional.size() > 3)
        return Usage(io, QStringLiteral("too many arguments"));
    bool ok = false;
    // 0 is accepted and gives the search a single chance before the deadline fires.
    const int waitMs = parser.value(wait).toInt(&ok);
    if (!ok || waitMs < 0)
        return Usage(
            io,
            QStringLiteral("--wait: %1 is not a number of milliseconds").arg(parser.value(wait)));
    const QString id = positional.at(1);
    const QString file = positional.value(2);
    if (!get) {
        // Only a readable schedule file goes out; a controller cannot tell us it was garbage.
        const KResult<QStringList> sections = OperateBrightnessXml::PortTypes(file);
        if (!sections)
            return Fail(io, sections.error());
        if (sections.value().isEmpty())
            return Fail(io, QStringLiteral("%1 holds no brightness plan").arg(file));
    }

    KSearchService search;
    search.SetInterval(200);
    search.start();
    KDeviceInfo info;
    const bool found = WaitFor([&] { return search.FindDevice(id, &info); }, waitMs);
    if (!found) {
        search.Stop();
        return Fail(io, QStringLiteral("%1: %2").arg(id, StatusText(21)));
    }
    KLuminance request(id);
    request.SetSearchService(&search);
    // -1 means no answer yet; either signal ends the wait by setting a status of 0 or more.
    int status = -1;
    QString received;
    QObject::connect(&request, &KLuminance::LuminanceFile,
                     [&](const QString&, int s, const QString& f) {
                         status = s;
                         received = f;
                     });
    QObject::connect(&request, &KLuminance::SetStatus, [&](const QString&, int s) { status = s; });
    request.Init();
    if (get)
        request.GetLuminance();
    else
        request.SetLuminance(file);
    WaitFor([&] { return status >= 0; }, 60000);
    search.Stop();
    // A nonzero status or no answer within 60 s fails, and any file already received is removed.
    if (status != 0) {
        QFile::remove(received);
        return Fail(
            io, QStringLiteral("%1: %2").arg(id, status < 0 ? StatusText(15) : StatusText(status)));
    }
    if (!get) {
        io.out << "sent " << file << " to " << id << '\n';
        return ExitOk;
    }
    QFile in(received);
    // A received file that cannot be opened is passed on as an empty plan.
    const QByteArray plan = in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    in.close();
    QFile::remove(received);
    if (file.isEmpty()) {
        io.out.flush();
        // The plan's bytes go straight to the stream's device when it has one; the flushes before
        // and after keep them in order with text already buffered in the stream.
        io.out.device() ? void(io.out.device()->write(plan)) : void(io.out << plan);
        io.out.flush();
        return ExitOk;
    }
    // QSaveFile writes to a temporary file and replaces FILE only on commit, so a failed write
    // leaves any earlier FILE untouched.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(plan) != plan.size() || !out.commit())
        return Fail(io, QStringLiteral("Cannot write %1: %2").arg(file, out.errorString()));
    return ExitOk;
}

} // namespace Ky::Cli
