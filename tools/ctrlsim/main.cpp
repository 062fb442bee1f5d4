// kestrova-ctrlsim: emulates controllers on 127.0.0.1 for tests and demonstrations.
#include "kctrlsim.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <malloc.h>

using namespace Ky;

// Parses and checks every option into sim::Options, then starts the Emulator and runs the Qt event
// loop. An invalid value ends the program with status 2 and one message on standard error, before
// any controller starts.
int main(int argc, char** argv)
{
    // Chunks of a few hundred KiB are allocated and freed for every request; keep that memory
    // in the heap instead of mapping and zeroing fresh pages each time.
    mallopt(M_MMAP_THRESHOLD, 8 << 20);
    // 8 << 20 is 8 MiB, so chunk buffers stay under the mmap threshold. The heap is trimmed only
    // once 64 << 20, which is 64 MiB, is free at its top.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kestrova-ctrlsim"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Emulates one or more LED display controllers on 127.0.0.1, speaking the device protocol "
        "of docs/PROTOCOL.md. Every controller answers the device search on the shared search "
        "port and serves requests on a TCP port of its own. Whatever a controller receives lands "
        "in DIR/<id>/: transferred files in files/, unfinished ones in partial/, the last program "
        "set in program.txt, boot.txt, reboot.bin, screentest.bin and screentest.log, mac.txt, "
        "firmware.bin once an upgrade is installed, hwconfig-last.xml and, for documents that ask "
        "to be saved, Box/config/. One line per event is printed on standard output."));
    parser.addHelpOption();
    const QCommandLineOption count({QStringLiteral("count")},
                                   QStringLiteral("Number of controllers (1..256); default 1."),
                                   QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption model(
        {QStringLiteral("model")},
        QStringLiteral("Controller model; IDs are MODEL-SERIAL; default KY-C16."),
        QStringLiteral("MODEL"), QStringLiteral("KY-C16"));
    const QCommandLineOption state({QStringLiteral("state")},
                                   QStringLiteral("State directory (required)."),
                                   QStringLiteral("DIR"));
    const QCommandLineOption port(
        {QStringLiteral("search-port")},
        QStringLiteral("UDP search port; default KESTROVA_SEARCH_PORT or 9526."),
        QStringLiteral("P"));
    const QCommandLineOption size({QStringLiteral("size")},
                                  QStringLiteral("Screen size in pixels; default 128x64."),
                                  QStringLiteral("WxH"), QStringLiteral("128x64"));
    const QCommandLineOption serial(
        {QStringLiteral("serial")},
        QStringLiteral("Serial number of the first controller; default 100001."),
        QStringLiteral("S"), QStringLiteral("100001"));
    const QCommandLineOption loss({QStringLiteral("loss")},
                                  QStringLiteral("Drop each answer with this probability (0..1)."),
                                  QStringLiteral("P"), QStringLiteral("0"));
    const QCommandLineOption delay({QStringLiteral("delay")},
                                   QStringLiteral("Delay every answer by MS milliseconds."),
                                   QStringLiteral("MS"), QStringLiteral("0"));
    const QCommandLineOption error(
        {QStringLiteral("error")},
        QStringLiteral("Answer every request but HELLO with status CODE."), QStringLiteral("CODE"),
        QStringLiteral("0"));
    const QCommandLineOption errorOn(
        {QStringLiteral("error-on")},
        QStringLiteral("Controller number K (1-based) answers every request but HELLO with status "
                       "CODE; repeatable, overrides --error for that controller."),
        QStringLiteral("K:CODE"));
    const QCommandLineOption upgrade(
        {QStringLiteral("upgrade-ms")},
        QStringLiteral("How long installing a firmware package takes; default 2000."),
        QStringLiteral("MS"), QStringLiteral("2000"));
    const QCommandLineOption quiet({QStringLiteral("quiet")},
                                   QStringLiteral("Print no event lines but the \"ready\" line."));
    const QCommandLineOption mute(
        {QStringLiteral("mute")},
        QStringLiteral("Controller number K (1-based) never answers; repeatable."),
        QStringLiteral("K"));
    const QCommandLineOption cut(
        {QStringLiteral("cut-after")},
        QStringLiteral("Cut each controller's first connection after it received N bytes."),
        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption rate({QStringLiteral("rate")},
                                  QStringLiteral("Read at most N bytes per second per connection."),
                                  QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption seed({QStringLiteral("seed")},
                                  QStringLiteral("Seed of the fault dice; default 1."),
                                  QStringLiteral("N"), QStringLiteral("1"));
    parser.addOptions({count, model, state, port, size, serial, loss, delay, error, errorOn, mute,
                       cut, rate, seed, upgrade, quiet});
    // QCommandLineParser::process handles --help and unknown options itself and exits there.
    parser.process(app);

    QTextStream err(stderr);
    // Returning 2 lets each failure be written as return fail(...).
    auto fail = [&err](const QString& why) {
        err << "kestrova-ctrlsim: " << why << Qt::endl;
        return 2;
    };
    sim::Options o;
    bool ok = true;
    // Every check folds into the one ok flag, so all values are read even after a bad one and a
    // single message covers them. The value is returned even when out of range: --count 300 yields
    // 300 with ok false, and the program stops at the check further down.
    auto number = [&ok](const QString& text, qint64 low, qint64 high) {
        bool good = false;
        const qint64 v = text.toLongLong(&good);
        ok = ok && good && v >= low && v <= high;
        return v;
    };
    o.count = int(number(parser.value(count), 1, 256));
    o.model = parser.value(model);
    o.searchPort =
        quint16(parser.isSet(port) ? number(parser.value(port), 1, 65535) : protocol::SearchPort());
    o.serialBase = int(number(parser.value(serial), 0, 99999999));
    o.delayMs = int(number(parser.value(delay), 0, 600000));
    o.errorCode = int(number(parser.value(error), 0, 65535));
    o.cutAfter = number(parser.value(cut), 0, qint64(1) << 40);
    o.rate = number(parser.value(rate), 0, qint64(1) << 40);
    o.seed = quint32(number(parser.value(seed), 0, 0xffffffffLL));
    o.quiet = parser.isSet(quiet);
    o.upgradeMs = int(number(parser.value(upgrade), 0, 600000));
    // Each --error-on is K:CODE; "3:7" stores status 7 for controller 3, and a later entry for the
    // same K replaces an earlier one. "3" or "3:7:1" splits into the wrong number of parts and
    // sets ok false.
    for (const QString& entry : parser.values(errorOn)) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        if (parts.size() != 2)
            ok = false;
        else
            o.errorOn.insert(int(number(parts[0], 1, 256)), int(number(parts[1], 0, 65535)));
    }
    // Repeated numbers fold into the set.
    for (const QString& k : parser.values(mute))
        o.mute.insert(int(number(k, 1, 256)));
    // "128x64" splits into 128 and 64; "128" or "128x64x2" is refused.
    const QStringList wh = parser.value(size).split(QLatin1Char('x'));
    if (wh.size() != 2)
        ok = false;
    else {
        o.width = int(number(wh[0], 1, 65535));
        o.height = int(number(wh[1], 1, 65535));
    }
    bool lossOk = false;
    // Loss is read as a double with its own flag; 0 and 1 are both accepted.
    o.loss = parser.value(loss).toDouble(&lossOk);
    if (!ok || !lossOk || o.loss < 0 || o.loss > 1)
        return fail(QStringLiteral("invalid option value (see --help)"));
    // The model is part of every ID, and IDs name directories under DIR, so a slash would nest
    // them.
    if (o.model.isEmpty() || o.model.contains(QLatin1Char('/')))
        return fail(QStringLiteral("invalid model"));
    // An empty value would put the controllers into the working directory.
    if (parser.value(state).isEmpty())
        return fail(QStringLiteral("--state DIR is required"));
    // Stored absolute so each controller's directory stays put whatever the working directory
    // later is.
    o.stateDir = QDir(parser.value(state)).absolutePath();

    sim::Emulator emulator(o);
    QString why;
    // A failed Start ends with status 2 and the reason Start wrote into why.
    if (!emulator.Start(&why))
        return fail(why);
    // The emulator lives on main's stack for as long as the event loop runs.
    return app.exec();
}
