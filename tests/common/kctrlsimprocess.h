#pragma once

// One kestrova-ctrlsim process for a test: on a search port of its own (so tests run side by
// side), with a state directory of its own, killed when the object goes.

#include <QHostAddress>
#include <QProcess>
#include <QTemporaryDir>
#include <QUdpSocket>

namespace Ky::Test {

// A UDP port on 127.0.0.1 that was free a moment ago.
inline quint16 FreeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.localPort();
}

class CtrlSimProcess
{
public:
    // flags: the emulator's options after --state and --search-port.
    explicit CtrlSimProcess(const QStringList& flags) : port(FreeUdpPort())
    {
        process.setProgram(qEnvironmentVariable("KESTROVA_BIN_DIR") +
                           QStringLiteral("/kestrova-ctrlsim"));
        process.setArguments(QStringList{QStringLiteral("--state"), state.path(),
                                         QStringLiteral("--search-port"), QString::number(port)} +
                             flags);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start();
    }
    ~CtrlSimProcess()
    {
        process.kill();
        process.waitForFinished(5000);
    }
    CtrlSimProcess(const CtrlSimProcess&) = delete;
    CtrlSimProcess& operator=(const CtrlSimProcess&) = delete;

    QTemporaryDir state;
    const quint16 port;
    QProcess process;
};

} // namespace Ky::Test
