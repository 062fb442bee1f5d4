#pragma once

#include "devnet_global.h"
#include "kdeviceinfo.h"

#include <QByteArray>
#include <QString>

namespace Ky {
namespace protocol {

// The device protocol of docs/PROTOCOL.md: limits, commands, status codes and the codecs.

constexpr quint8 kVersion = 1;
constexpr int kHeadSize = 16;
constexpr quint32 kMaxPayload = 1u << 20;
constexpr quint32 kMaxChunk = 256u * 1024u;
constexpr int kMaxText = 1024;
constexpr quint32 kMaxListCount = 4096;
constexpr int kMaxDatagram = 1400;
constexpr quint16 kDefaultSearchPort = 9526;

enum ProtocolCommand : quint16 {
    Hello = 0x0001,
    FileHave = 0x0101,
    FileBegin = 0x0102,
    FileChunk = 0x0103,
    FileEnd = 0x0104,
    ProgramSet = 0x0105,
    BootSet = 0x0201,
    BootRemove = 0x0202,
    LuminanceGet = 0x0211,
    LuminanceSet = 0x0212,
    TimeGet = 0x0221,
    TimeSet = 0x0222,
    NetGet = 0x0231,
    NetSetDhcp = 0x0232,
    NetSetFixed = 0x0233,
    ScreenTest = 0x0241,
    UpgradeStart = 0x0251,
    UpgradeState = 0x0252,
    MacUpdate = 0x0261,
    RebootGet = 0x0271,
    RebootSet = 0x0272,
    FpgaData = 0x0281,
};

// Result codes of device operations; the texts come from KTranslation::translateFromErrorCode.
enum Status : int {
    StatusSuccess = 0,
    StatusProcessException = 1,
    StatusReceiveFailed = 2,
    StatusBusy = 3,
    StatusNoSpace = 4,
    StatusFileNotFound = 5,
    StatusReadFileFailed = 6,
    StatusSystemError = 7,
    StatusRemoveFileFailed = 8,
    StatusCreateFileFailed = 10,
    StatusWriteFileFailed = 11,
    StatusCloseFileFailed = 12,
    StatusSendFailed = 14,
    StatusConnectFailed = 15,
    StatusDisconnected = 16,
    StatusCancelled = 17,
    StatusOpenFileFailed = 18,
    StatusInitFailed = 19,
    StatusSetTimeFailed = 20,
    StatusUnknownId = 21,
    StatusUpgradeFailed = 22,
    StatusParseFailed = 23,
    StatusVersionTooLow = 24,
    StatusUnzipFailed = 25,
    StatusPackageError = 26,
    StatusUnknown = 28,
};

struct KFrame
{
    bool answer = false;
    quint16 command = 0;
    quint32 request = 0;
    QByteArray payload;
};

// What HELLO answers.
struct KVersionAnswer
{
    quint16 version = 0;
    QString id;
    QString model;
};

// Frame codec: builds frames and takes them apart again from a byte stream that arrives in
// pieces. Every length is checked against its limit before anything is allocated; a bad head
// puts the reader into a lasting error state (the connection is to be closed).
class KDEVNET_EXPORT KFrameCodec
{
public:
    enum Result { NeedMore, Ready, Failed };

    static QByteArray Encode(const KFrame& frame);

    // Append received bytes. Returns false once the stream is broken.
    bool Feed(const QByteArray& bytes);
    // Takes the next complete frame out of the buffer.
    Result Next(KFrame* frame);
    QString error() const { return m_error; }
    qint64 buffered() const { return m_buffer.size(); }

private:
    QByteArray m_buffer;
    QString m_error;
};

// Builds a payload field by field.
class KDEVNET_EXPORT KWireWriter
{
public:
    KWireWriter& u8(quint8 v);
    KWireWriter& u16(quint16 v);
    KWireWriter& u32(quint32 v);
    KWireWriter& u64(quint64 v);
    KWireWriter& i64(qint64 v) { return u64(quint64(v)); }
    KWireWriter& str(const QString& text); // cut to kMaxText bytes
    KWireWriter& bytes(const QByteArray& data);
    KWireWriter& raw(const QByteArray& data);
    const QByteArray& data() const { return m_data; }

private:
    QByteArray m_data;
};

// Reads a payload field by field; after the first short or oversized field every further read
// fails and ok() stays false.
class KDEVNET_EXPORT KWireReader
{
public:
    explicit KWireReader(const QByteArray& data) : m_data(data) {}
    bool u8(quint8* v);
    bool u16(quint16* v);
    bool u32(quint32* v);
    bool u64(quint64* v);
    bool i64(qint64* v);
    bool str(QString* text);
    bool bytes(QByteArray* data, quint32 limit = kMaxPayload);
    bool raw(QByteArray* data, int count);
    bool ok() const { return m_ok; }
    int left() const { return m_ok ? int(m_data.size() - m_pos) : 0; }

private:
    bool take(int count, const char** at);
    const QByteArray m_data; // shared copy: the reader may outlive its argument
    qsizetype m_pos = 0;
    bool m_ok = true;
};

// Search datagrams.
KDEVNET_EXPORT QByteArray EncodeSearch(quint32 nonce);
KDEVNET_EXPORT bool ParseSearch(const QByteArray& datagram, quint32* nonce);
KDEVNET_EXPORT QByteArray EncodeSearchAnswer(quint32 nonce, const KDeviceInfo& info);
KDEVNET_EXPORT bool ParseSearchAnswer(const QByteArray& datagram, quint32* nonce,
                                      KDeviceInfo* info);

// Answer payloads start with the status.
KDEVNET_EXPORT QByteArray AnswerPayload(int status, const QByteArray& body = {});

// A plain file name (no directories) and a digest of 32 lower-case hex digits.
KDEVNET_EXPORT bool IsPlainFileName(const QString& name);
KDEVNET_EXPORT bool IsDigest(const QString& md5);

// The network rule: KESTROVA_NET=loopback keeps everything on 127.0.0.1.
KDEVNET_EXPORT bool LoopbackOnly();
// KESTROVA_SEARCH_PORT when it holds a valid port, else kDefaultSearchPort.
KDEVNET_EXPORT quint16 SearchPort();

} // namespace protocol
} // namespace Ky
