/*
 * Implements the send command. It validates the options, starts the device search and opens the
 * project's screen, then generates the send set into the factory directory while the search runs.
 * After the wait it builds one DeviceSend per unique ID and hands them all to ParallelSend.
 * ParallelSend finishes devices that were not found at once, starts sends in list order up to the
 * parallel limit, and runs a local event loop. Each SendStatus frees a slot, starts the next
 * device and quits the loop once none are running. A per-device deadline cancels a stalled send,
 * which is then reported as ConnectFailed.
 */
#include "ksendcommand.h"

#include "kappconfig.h"
#include "kcontrollernode.h"
#include "kdevicesearch.h"
#include "kmodel.h"
#include "kprojectsession.h"
#include "kscreenoutput.h"
#include "ksearchservice.h"
#include "ksendfiles.h"
#include "ktranslation.h"

#include <QCommandLineParser>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <memory>

namespace Ky::Cli {

namespace {

// The default search time, inside the 0..600000 range the help gives.
constexpr int kDefaultWaitMs = 5000;
constexpr int kDefaultParallel = 8;
// Default per-device limit of five minutes, inside the 1000..86400000 range checked in Run.
constexpr int kDefaultDeviceTimeoutMs = 300000;
// Per request: the answer of a controller on the local network comes in milliseconds; one that
// does not come is asked for again a few times before the connection is given up and reopened.
constexpr int kRequestTimeoutMs = 1500;
// Given to each client through SetResends, together with the per-request timeout above.
constexpr int kResends = 4;
constexpr int kReconnects = 4;

// The send of one set to one controller.
struct DeviceSend
{
    QString id;
    bool found = false;
    // Created only when the send starts. A device the search did not find never gets a client, so
    // Done must test it before use.
    std::unique_ptr<KSendFiles> client;
    // Started in Start and stopped in Done, so a finished send is never cancelled afterwards.
    QTimer deadline;
    // StartMore skips every device whose status is set or that already has a client; together
    // these mark a device as finished or running.
    int status = -1; // -1 while not finished
    // The last ten-percent step printed, so each step appears at most once per device.
    int shownPercent = -1;
    // Set only by the deadline, so a cancelled send reports ConnectFailed whatever status the
    // cancellation itself produced.
    bool timedOut = false;
};

// Sends one set to many controllers, at most `parallel` at a time, each within its deadline;
// writes a progress line per device as it goes.
class ParallelSend
{
public:
    ParallelSend(Streams& io, KSearchService* search, const KSendFileList& files, int parallel,
                 int deviceTimeoutMs)
        : m_io(io), m_search(search), m_files(files), m_parallel(parallel),
          m_deviceTimeoutMs(deviceTimeoutMs)
    {
    }

    // The lambdas in Start capture references to DeviceSend objects. The vector holds unique_ptrs,
    // so those addresses stay valid while the loop runs.
    void Run(std::vector<std::unique_ptr<DeviceSend>>& devices)
    {
        m_devices = &devices;
        for (auto& d : devices) {
            // Unfound devices end at once with UnknownId, so StartMore passes over them and they
            // are counted as failures.
            if (!d->found)
                Done(*d, KTcpClient::UnknownId);
        }
        StartMore();
        // When nothing was started (an empty list, or no device found), nothing would ever quit
        // the loop, so it is entered only while a send is running.
        if (m_running > 0)
            m_loop.exec();
    }

private:
    void StartMore()
    {
        // Scans in list order. With parallel 8 and 10 devices, the first 8 start here, and each
        // finished send starts one more.
        for (auto& d : *m_devices) {
            if (m_running >= m_parallel)
                return;
            if (d->status >= 0 || d->client)
                continue;
            Start(*d);
        }
    }

    void Start(DeviceSend& d)
    {
        // Counted before Init, so the SendStatus handler's decrement always matches an earlier
        // increment.
        ++m_running;
        d.client = std::make_unique<KSendFiles>(d.id);
        KSendFiles* client = d.client.get();
        client->SetSearchService(m_search);
        client->SetTimeout(kRequestTimeoutMs);
        client->SetResends(kResends);
        client->SetRetries(kReconnects);
        // The client is the connection context, so these handlers are disconnected if the client
        // is destroyed.
        QObject::connect(client, &KSendFiles::Progress, client,
                         [this, &d](const QString&, int percent) { Progress(d, percent); });
        QObject::connect(client, &KSendFiles::SendStatus, client,
                         [this, &d](const QString&, int status) {
                             if (d.timedOut)
                                 status = KTcpClient::ConnectFailed;
                             --m_running;
                             Done(d, status);
                             StartMore();
                             if (m_running == 0)
                                 m_loop.quit();
                         });
        d.deadline.setSingleShot(true);
        // Marks the device as timed out and cancels its client; when SendStatus arrives, the
        // handler above turns the status into ConnectFailed.
        QObject::connect(&d.deadline, &QTimer::timeout, client, [&d] {
            d.timedOut = true;
            d.client->Cancel();
        });
        d.deadline.start(m_deviceTimeoutMs);
        m_io.out << d.id << ": sending" << Qt::endl;
        client->Init(); // a failed look-up ends in SendStatus like any failure
        client->SendFiles(m_files);
    }

    void Progress(DeviceSend& d, int percent)
    {
        // Rounds down to a ten-percent step: 47 gives 40. A value of 100 is left to Done's "100%"
        // line so it is not printed twice.
        const int step = percent / 10 * 10;
        if (step <= d.shownPercent || step >= 100)
            return;
        d.shownPercent = step;
        m_io.out << d.id << ": " << step << '%' << Qt::endl;
    }

    void Done(DeviceSend& d, int status)
    {
        d.deadline.stop();
        d.status = status;
        const QString text = KTranslation::instance()->translateFromErrorCode(status);
        // A status of 0 is success; any other code is written as a failure with its translated
        // text.
        if (status == 0) {
            m_io.out << d.id << ": 100% " << text << Qt::endl;
            if (d.client && d.client->FilesSkipped() > 0)
                m_io.out << d.id << ": " << d.client->FilesSkipped()
                         << " file(s) already on the controller" << Qt::endl;
        } else {
            m_io.out << d.id << ": failed: " << text << Qt::endl;
        }
    }

    Streams& m_io;
    KSearchService* m_search;
    KSendFileList m_files;
    int m_parallel;
    int m_deviceTimeoutMs;
    int m_running = 0;
    QEventLoop m_loop;
    std::vector<std::unique_ptr<DeviceSend>>* m_devices = nullptr;
};

} // namespace

QString KSendCommand::summary() const
{
    return QStringLiteral("generate a project's send set and send it to controllers");
}

QString KSendCommand::help() const
{
    return QStringLiteral(
        "Usage: kestrova-cli send FILE.boo --to ID[,ID...] [--wait MS] [--parallel N]\n"
        "                         [--timeout MS]\n"
        "\n"
        "Prepares the screen of FILE.boo for output and generates its send set into the\n"
        "factory directory (as the program does for the network), searches for the named\n"
        "controllers for up to --wait milliseconds, and sends the set to each of them,\n"
        "several at a time. Files a controller already holds are not sent again; a send\n"
        "broken off earlier continues where it stopped. One line per device and step on\n"
        "standard output (\"ID: 40%\", \"ID: 100% Success!\" or \"ID: failed: <reason>\").\n"
        "Exits 1 when any device failed (a device the search did not find is one), naming\n"
        "each on standard error with its reason.\n"
        "\n"
        "Options:\n"
        "  --to ID[,ID...]  the controllers, by device ID (repeatable)\n"
        "  --wait MS        how long to search for them, 0..600000 ms (default 5000)\n"
        "  --parallel N     devices sent to at once, 1..64 (default 8)\n"
        "  --timeout MS     give up on a device after MS ms, 1000..86400000 (default 300000)\n"
        "  -h, --help       this text\n");
}

int KSendCommand::Run(const QStringList& args, Streams& io)
{
    QCommandLineParser parser;
    const QCommandLineOption toOption(QStringLiteral("to"), QString(), QStringLiteral("ID"));
    const QCommandLineOption waitOption(QStringLiteral("wait"), QString(), QStringLiteral("MS"));
    const QCommandLineOption parallelOption(QStringLiteral("parallel"), QString(),
                                            QStringLiteral("N"));
    const QCommandLineOption timeoutOption(QStringLiteral("timeout"), QString(),
                                           QStringLiteral("MS"));
    parser.addOptions({toOption, waitOption, parallelOption, timeoutOption});
    int code = Parse(parser, args, io);
    if (code != Continue)
        return code;
    QStringList positional;
    // --to is listed as a missing requirement unless it was given, so the FILE.boo check and the
    // --to check are reported together.
    code = Positionals(parser, {QStringLiteral("FILE.boo")}, io, &positional,
                       parser.isSet(toOption) ? QStringList() : QStringList{"--to ID"});
    if (code != Continue)
        return code;
    QStringList ids;
    // IDs may be repeated and comma-separated. They are trimmed and deduplicated, keeping their
    // first order: "--to a,b --to b, c" gives a, b, c. "a,,b" fails as a usage error.
    for (const QString& value : parser.values(toOption)) {
        for (const QString& part : value.split(QLatin1Char(','))) {
            const QString id = part.trimmed();
            if (id.isEmpty())
                return Usage(io, QStringLiteral("--to has an empty device ID in '%1'").arg(value));
            if (!ids.contains(id))
                ids << id;
        }
    }
    int waitMs = kDefaultWaitMs;
    if (parser.isSet(waitOption)) {
        // ParseWait returns an error message, which is empty when the value is accepted and stored
        // in waitMs.
        if (const QString wrong = KDeviceSearch::ParseWait(parser.value(waitOption), &waitMs);
            !wrong.isEmpty())
            return Usage(io, wrong);
    }
    int parallel = kDefaultParallel;
    if (parser.isSet(parallelOption) &&
        !ParseNumber(parser.value(parallelOption), 1, 64, &parallel))
        return Usage(io, QStringLiteral("--parallel takes a number from 1 to 64, not '%1'")
                             .arg(parser.value(parallelOption)));
    int deviceTimeoutMs = kDefaultDeviceTimeoutMs;
    if (parser.isSet(timeoutOption) &&
        !ParseNumber(parser.value(timeoutOption), 1000, 86400000, &deviceTimeoutMs))
        return Usage(io,
                     QStringLiteral("--timeout takes milliseconds from 1000 to 86400000, not '%1'")
                         .arg(parser.value(timeoutOption)));

    // The search runs while the set is generated.
    KDeviceSearch search;
    KProjectSession session;
    QString error;
    KControllerNode* screen = session.OpenScreen(positional.at(0), &error);
    if (!screen)
        return Fail(io, error);
    // Where the program generates the first screen of a send: the set names its media by
    // path, so the same directory gives the same description bytes, and a controller that
    // holds them is not sent them again.
    const QString dir = KAppConfig::FactoryDir() + QStringLiteral("screen0/");
    KSendFileList files;
    if (const KStatus made = PrepareAndGenerateScreen(session.model(), screen, dir, files); !made)
        return Fail(io, made.error());

    // Returns the devices the search saw within waitMs, which are matched against the requested
    // IDs below.
    const QList<KDeviceInfo> online = search.Wait(waitMs, ids);
    std::vector<std::unique_ptr<DeviceSend>> devices;
    for (const QString& id : std::as_const(ids)) {
        auto d = std::make_unique<DeviceSend>();
        d->id = id;
        // A device counts as found if any online entry has its ID.
        for (const KDeviceInfo& info : online)
            d->found = d->found || info.id == id;
        devices.push_back(std::move(d));
    }
    // Blocks until every started send has reported its status.
    ParallelSend(io, search.service(), files, parallel, deviceTimeoutMs).Run(devices);

    QStringList failed;
    for (const auto& d : devices) {
        // Any non-zero status counts as a failure, including UnknownId for unfound devices and
        // ConnectFailed after a deadline.
        if (d->status != 0)
            failed << QStringLiteral("  %1: %2")
                          .arg(d->id, KTranslation::instance()->translateFromErrorCode(d->status));
    }
    if (failed.isEmpty())
        return ExitOk;
    // For example "2 of 5 device(s) failed:", followed by one indented "ID: reason" line per
    // failed device.
    return Fail(io, QStringLiteral("%1 of %2 device(s) failed:\n%3")
                        .arg(failed.size())
                        .arg(devices.size())
                        .arg(failed.join(QLatin1Char('\n'))));
}

} // namespace Ky::Cli
