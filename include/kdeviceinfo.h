#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMetaType>
#include <QString>

namespace Ky {

// One controller found on the network.
struct KDeviceInfo
{
    QString id;   // model + "-" + serial; key of every request
    QString name; // may be empty: show the address instead
    QString model;
    QString ip;
    QString netmask;
    QString gateway;
    QString dns;
    QByteArray mac; // 6 bytes
    QString mainVersion;
    QString kernelVersion;
    QString fpgaVersion;
    QString ioVersion;
    QString playerVersion;
    QString upgraderVersion;
    quint16 width = 0;
    quint16 height = 0;
    bool bootPicture = false;

    // Where the request service is reached: the address the search answer came from and the
    // announced port.
    QString host;
    quint16 tcpPort = 0;
    // Whether the controller answered the recent search rounds, and when it last did.
    bool online = false;
    QDateTime lastSeen;

    QString DisplayName() const { return name.isEmpty() ? ip : name; }
};

} // namespace Ky

Q_DECLARE_METATYPE(Ky::KDeviceInfo)
