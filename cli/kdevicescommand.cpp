/*
 * Implements the devices command. It parses --json and --wait, runs a KDeviceSearch for the wait
 * time and prints the controllers that answered. Output is either an indented JSON array built by
 * DeviceJson or one tab-separated line per controller. Wait returns the list already sorted by ID,
 * so both forms keep that order. The command takes no positional arguments.
 */
#include "kdevicescommand.h"

#include "kdevicesearch.h"
#include "kupdatemacsocket.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Ky::Cli {

namespace {

// Used when --wait is absent. An explicit --wait 0 returns what the search knows at once, without
// running the wait loop.
constexpr int kDefaultWaitMs = 2000;

// Versions go into a nested "versions" object. The MAC goes through GetMacStr, so JSON and the
// text form spell it alike. The TCP port is stored under "port".
QJsonObject DeviceJson(const KDeviceInfo& d)
{
    QJsonObject versions;
    versions[QStringLiteral("main")] = d.mainVersion;
    versions[QStringLiteral("kernel")] = d.kernelVersion;
    versions[QStringLiteral("fpga")] = d.fpgaVersion;
    versions[QStringLiteral("io")] = d.ioVersion;
    versions[QStringLiteral("player")] = d.playerVersion;
    versions[QStringLiteral("upgrader")] = d.upgraderVersion;
    QJsonObject json;
    json[QStringLiteral("id")] = d.id;
    json[QStringLiteral("name")] = d.name;
    json[QStringLiteral("model")] = d.model;
    json[QStringLiteral("ip")] = d.ip;
    json[QStringLiteral("netmask")] = d.netmask;
    json[QStringLiteral("gateway")] = d.gateway;
    json[QStringLiteral("dns")] = d.dns;
    json[QStringLiteral("mac")] = KUpdateMacSocket::GetMacStr(d.mac);
    json[QStringLiteral("width")] = d.width;
    json[QStringLiteral("height")] = d.height;
    json[QStringLiteral("bootPicture")] = d.bootPicture;
    json[QStringLiteral("host")] = d.host;
    json[QStringLiteral("port")] = d.tcpPort;
    json[QStringLiteral("versions")] = versions;
    return json;
}

} // namespace

QString KDevicesCommand::summary() const
{
    return QStringLiteral("list the controllers that answer the device search");
}

QString KDevicesCommand::help() const
{
    return QStringLiteral(
        "Usage: kestrova-cli devices [--json] [--wait MS]\n"
        "\n"
        "Searches the network for controllers for MS milliseconds (default 2000) and lists\n"
        "the ones that answered, one per line, ordered by ID: ID, name (the address when it\n"
        "has none), model, address, screen size, MAC, main, kernel, FPGA, I/O services, player\n"
        "and upgrader versions, separated by tabs. The search port is KESTROVA_SEARCH_PORT when\n"
        "set; KESTROVA_NET=loopback keeps the search on 127.0.0.1.\n"
        "\n"
        "Options:\n"
        "  --json       print a JSON array of objects instead\n"
        "  --wait MS    how long to search, 0..600000 ms\n"
        "  -h, --help   this text\n");
}

int KDevicesCommand::Run(const QStringList& args, Streams& io)
{
    QCommandLineParser parser;
    const QCommandLineOption jsonOption(QStringLiteral("json"));
    const QCommandLineOption waitOption(QStringLiteral("wait"), QString(), QStringLiteral("MS"));
    parser.addOptions({jsonOption, waitOption});
    int code = Parse(parser, args, io);
    if (code != Continue)
        return code;
    QStringList positional;
    // An empty names list makes any positional argument a usage error.
    code = Positionals(parser, {}, io, &positional);
    if (code != Continue)
        return code;
    int waitMs = kDefaultWaitMs;
    if (parser.isSet(waitOption)) {
        // ParseWait returns the message to report, or an empty string after setting waitMs.
        if (const QString wrong = KDeviceSearch::ParseWait(parser.value(waitOption), &waitMs);
            !wrong.isEmpty())
            return Usage(io, wrong);
    }

    // Constructing the search starts it; it stops when search goes out of scope at the end of Run.
    KDeviceSearch search;
    const QList<KDeviceInfo> devices = search.Wait(waitMs);
    if (parser.isSet(jsonOption)) {
        QJsonArray list;
        for (const KDeviceInfo& d : devices)
            list.append(DeviceJson(d));
        // With --json an empty result prints an empty array and returns before the notice below,
        // so nothing reaches standard error.
        io.out << QJsonDocument(list).toJson(QJsonDocument::Indented);
        return ExitOk;
    }
    for (const KDeviceInfo& d : devices) {
        // Twelve columns in the order the help text lists them; the size reads "WxH", e.g. 128x64.
        io.out << QStringList{d.id,
                              d.DisplayName(),
                              d.model,
                              d.ip,
                              QStringLiteral("%1x%2").arg(d.width).arg(d.height),
                              KUpdateMacSocket::GetMacStr(d.mac),
                              d.mainVersion,
                              d.kernelVersion,
                              d.fpgaVersion,
                              d.ioVersion,
                              d.playerVersion,
                              d.upgraderVersion}
                      .join(QLatin1Char('\t'))
               << '\n';
    }
    // Finding nothing is reported on standard error but still exits with ExitOk. An empty result
    // therefore shows in the output, not in the exit code.
    if (devices.isEmpty())
        io.err << "kestrova-cli devices: no controller answered within " << waitMs << " ms"
               << Qt::endl;
    return ExitOk;
}

} // namespace Ky::Cli
