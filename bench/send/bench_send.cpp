// Sending a program set: a 200 MB set (20 files of 10 MB) to one emulated controller, then to
// ten in parallel, with the same bytes copied over a plain loopback TCP socket as the
// reference. Each controller checks the MD5 of every file and writes it to its state
// directory, so the figures include the controller's side. Prints "figure: value unit"
// lines, the headline figures last.
//   build/bin/bench_send [--mb N] [--state DIR] [--chunk BYTES] [--link-mbit N]
// --state puts the controllers' directories elsewhere (a RAM disk measures the protocol rather
// than the disk); --chunk is the transfer's chunk size (default 64 KiB, as kestrova-cli).
// Without a link limit every emulated controller shares this machine's cores with the sender,
// so ten controllers take about ten times the CPU of one. The runs are therefore repeated with
// each controller reading at most --link-mbit (default 100, a controller's Ethernet port; 0
// skips them): there the ten-device time shows whether the sends really run side by side.

#include "kbenchsim.h"
#include "ksendfiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Ky;

namespace {

constexpr qint64 kFileSize = 10LL * 1024 * 1024;

void Figure(const char* name, double value, const char* unit)
{
    std::printf("%s: %.3f %s\n", name, value, unit);
    std::fflush(stdout);
}

KSendFileList MakeSet(const QString& dir, qint64 total)
{
    KSendFileList files;
    quint64 x = 88172645463325252ULL;
    for (int i = 0; qint64(i) * kFileSize < total; ++i) {
        QByteArray data(kFileSize, Qt::Uninitialized);
        auto* words = reinterpret_cast<quint64*>(data.data());
        for (qint64 w = 0; w < kFileSize / 8; ++w) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            words[w] = x;
        }
        const QString md5 =
            QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
        const QString path = dir + QStringLiteral("/%1.bin").arg(md5);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
            return {};
        files.append({path, md5});
    }
    return files;
}

// The reference: the files read and written to a loopback TCP socket, each side on its own
// thread. The other end drops what it reads, or, with a directory, writes the files there
// again (a copy of the set, without the protocol and its digest checks).
double PlainCopySeconds(const KSendFileList& files, const QString& intoDir = QString())
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    qint64 expected = 0;
    for (const KSendFileInfo& f : files)
        expected += QFileInfo(f.path).size();
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QThread> sender(QThread::create([&files, port] {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (!socket.waitForConnected(5000))
            return;
        for (const KSendFileInfo& f : files) {
            QFile file(f.path);
            if (!file.open(QIODevice::ReadOnly))
                return;
            while (!file.atEnd()) {
                socket.write(file.read(256 * 1024));
                while (socket.bytesToWrite() > 1024 * 1024)
                    socket.waitForBytesWritten(1000);
            }
        }
        while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(1000)) {
        }
        socket.disconnectFromHost();
    }));
    sender->start();
    if (!server.waitForNewConnection(5000))
        return -1;
    QTcpSocket* in = server.nextPendingConnection();
    qint64 received = 0;
    int index = -1;
    QFile out;
    qint64 left = 0; // bytes still to come for the file being written
    bool writeFailed = false;
    while (received < expected && in->waitForReadyRead(5000)) {
        QByteArray bytes = in->read(4 * 1024 * 1024);
        received += bytes.size();
        if (intoDir.isEmpty())
            continue;
        qsizetype at = 0;
        while (at < bytes.size()) {
            if (left == 0) {
                out.close();
                ++index;
                out.setFileName(intoDir + QLatin1Char('/') + files[index].md5);
                left = QFileInfo(files[index].path).size();
                writeFailed |= !out.open(QIODevice::WriteOnly);
            }
            const qint64 n = qMin<qint64>(left, bytes.size() - at);
            writeFailed |= out.write(bytes.constData() + at, n) != n;
            at += n;
            left -= n;
        }
    }
    out.close();
    const double seconds = clock.elapsed() / 1000.0;
    sender->wait();
    return received == expected && !writeFailed ? seconds : -1;
}

struct SendRun
{
    double seconds = -1;
    double emulatorCpu = -1; // CPU seconds the emulator used during the send
    double clientCpu = -1;   // the same for this process
};

// Sends the set to every controller of a fresh emulator at once.
SendRun Send(const KSendFileList& files, int count, const QString& stateParent, int chunk,
             qint64 linkBytesPerSecond = 0)
{
    SendRun run;
    QStringList flags{QStringLiteral("--count"), QString::number(count)};
    if (linkBytesPerSecond > 0)
        flags << QStringLiteral("--rate") << QString::number(linkBytesPerSecond);
    BenchSim::Emulator sim(flags, stateParent);
    if (!sim.Started())
        return run;
    KSearchService search;
    if (BenchSim::FindAll(search, sim.port, count, 100, 10000) < 0)
        return run;
    std::vector<std::unique_ptr<KSendFiles>> clients;
    int open = 0;
    bool failed = false;
    QEventLoop loop;
    for (const KDeviceInfo& d : search.Devices()) {
        auto client = std::make_unique<KSendFiles>(d.id);
        client->SetSearchService(&search);
        client->SetTimeout(30000);
        client->SetChunkSize(chunk);
        if (!client->Init())
            return run;
        QObject::connect(client.get(), &KSendFiles::SendStatus, &loop,
                         [&](const QString& id, int status) {
                             if (status != 0) {
                                 std::fprintf(stderr, "%s: status %d\n", qPrintable(id), status);
                                 failed = true;
                             }
                             if (--open == 0)
                                 loop.quit();
                         });
        clients.push_back(std::move(client));
    }
    const qint64 simPid = sim.process.processId();
    const double simCpu = BenchSim::CpuSeconds(simPid);
    const double ownCpu = BenchSim::CpuSeconds(QCoreApplication::applicationPid());
    QElapsedTimer clock;
    clock.start();
    for (auto& c : clients) {
        ++open;
        c->SendFiles(files);
    }
    loop.exec();
    const double seconds = clock.elapsed() / 1000.0;
    run.emulatorCpu = BenchSim::CpuSeconds(simPid) - simCpu;
    run.clientCpu = BenchSim::CpuSeconds(QCoreApplication::applicationPid()) - ownCpu;
    search.Stop();
    if (!failed)
        run.seconds = seconds;
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("KESTROVA_NET", "loopback");
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    qint64 mb = 200;
    QString stateParent;
    int chunk = 64 * 1024;
    int linkMbit = 100;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--mb"))
            mb = qMax(10, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--state"))
            stateParent = args[i + 1];
        else if (args[i] == QLatin1String("--chunk"))
            chunk = qBound(1024, args[i + 1].toInt(), 256 * 1024);
        else if (args[i] == QLatin1String("--link-mbit"))
            linkMbit = qMax(0, args[i + 1].toInt());
    }
    QTemporaryDir media;
    const KSendFileList files = MakeSet(media.path(), mb * 1024 * 1024);
    if (files.isEmpty()) {
        std::fprintf(stderr, "bench_send: cannot write the set\n");
        return 1;
    }
    const double setMb = double(files.size()) * kFileSize / (1024.0 * 1024.0);
    Figure("set_size", setMb, "MB");

    const double reference = PlainCopySeconds(files);
    QTemporaryDir copyDir((stateParent.isEmpty() ? QDir::tempPath() : stateParent) +
                          QStringLiteral("/bench-copy-XXXXXX"));
    const double referenceToFiles =
        copyDir.isValid() ? PlainCopySeconds(files, copyDir.path()) : -1;
    copyDir.remove();
    const SendRun oneRun = Send(files, 1, stateParent, chunk);
    const SendRun tenRun = Send(files, 10, stateParent, chunk);
    const double one = oneRun.seconds;
    const double ten = tenRun.seconds;
    if (reference <= 0 || referenceToFiles <= 0 || one <= 0 || ten <= 0) {
        std::fprintf(stderr,
                     "bench_send: a run failed (reference %.3f, to files %.3f, one %.3f, ten "
                     "%.3f)\n",
                     reference, referenceToFiles, one, ten);
        return 1;
    }
    Figure("reference_loopback_tcp", setMb / reference, "MB/s");
    Figure("reference_loopback_tcp_to_files", setMb / referenceToFiles, "MB/s");
    Figure("send_one_device", setMb / one, "MB/s");
    Figure("send_ten_devices_total", 10 * setMb / ten, "MB/s");
    Figure("send_one_device_time", one, "s");
    Figure("send_one_device_emulator_cpu", oneRun.emulatorCpu, "s");
    Figure("send_one_device_client_cpu", oneRun.clientCpu, "s");
    Figure("send_ten_devices_time", ten, "s");
    Figure("send_ten_devices_emulator_cpu", tenRun.emulatorCpu, "s");
    Figure("send_ten_devices_client_cpu", tenRun.clientCpu, "s");
    if (linkMbit > 0) {
        const qint64 link = qint64(linkMbit) * 1000 * 1000 / 8;
        const double linkOne = Send(files, 1, stateParent, chunk, link).seconds;
        const double linkTen = Send(files, 10, stateParent, chunk, link).seconds;
        if (linkOne <= 0 || linkTen <= 0) {
            std::fprintf(stderr, "bench_send: a run over a %d Mbit/s link failed\n", linkMbit);
            return 1;
        }
        Figure("link_mbit", linkMbit, "Mbit/s per controller");
        Figure("link_send_one_device", setMb / linkOne, "MB/s");
        Figure("link_send_one_device_time", linkOne, "s");
        Figure("link_send_ten_devices_time", linkTen, "s");
        Figure("link_ten_devices_vs_one_time", linkTen / linkOne, "x");
    }
    Figure("one_device_vs_reference_to_files", referenceToFiles / one, "x");
    Figure("one_device_vs_reference", reference / one, "x (target >= 0.5)");
    Figure("ten_devices_vs_one_time", ten / one, "x (target <= 2)");
    return 0;
}
