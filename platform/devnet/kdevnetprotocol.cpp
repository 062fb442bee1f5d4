/*
 * Defines the wire format shared by the device classes. Stream frames carry a fixed head and a
 * length-prefixed payload, which KFrameCodec encodes and incrementally decodes from buffered
 * bytes. KWireWriter and KWireReader build and parse big-endian payload fields. A reader stays
 * failed after its first bad read, so a chain of reads can be checked once. UDP search datagrams
 * use their own 12-byte head with a nonce. Small validators and environment lookups complete the
 * shared rules.
 */
#include "kdevnetprotocol.h"

#include <QStringDecoder>
#include <QtEndian>

Q_LOGGING_CATEGORY(lcDevnet, "kestrova.devnet")

namespace Ky {
namespace protocol {

namespace {

const char kFrameMagic[4] = {'K', 'Y', 'N', 'P'};
const char kSearchMagic[4] = {'K', 'Y', 'S', 'R'};
constexpr quint8 kTypeSearch = 1;
constexpr quint8 kTypeAnswer = 2;
// Search head layout: 4 magic bytes, version, type, a reserved u16 and the u32 nonce.
constexpr int kSearchHead = 12;

} // namespace

// --- frames -------------------------------------------------------------------------------------

QByteArray KFrameCodec::Encode(const KFrame& frame)
{
    // Head layout, all big-endian: magic at offset 0, version at 4, flags at 5 (bit 0 is answer),
    // command at 6, request at 8, payload length at 12, then the payload.
    KWireWriter w;
    w.raw(QByteArray(kFrameMagic, 4))
        .u8(kVersion)
        .u8(frame.answer ? 1 : 0)
        .u16(frame.command)
        .u32(frame.request)
        .u32(quint32(frame.payload.size()))
        .raw(frame.payload);
    return w.data();
}

bool KFrameCodec::Feed(const QByteArray& bytes)
{
    if (!m_error.isEmpty())
        return false;
    // Never keep more than one frame's worth of unread bytes: a peer that floods us is broken.
    if (m_buffer.size() + bytes.size() > qsizetype(kHeadSize + kMaxPayload) * 2) {
        // The error is sticky: Feed and Next both refuse from here on, since the stream cannot be
        // resynchronised.
        m_error = QStringLiteral("receive buffer overflow");
        return false;
    }
    m_buffer.append(bytes);
    return true;
}

KFrameCodec::Result KFrameCodec::Next(KFrame* frame)
{
    if (!m_error.isEmpty())
        return Failed;
    // A partial head waits for more bytes; nothing is consumed.
    if (m_buffer.size() < kHeadSize)
        return NeedMore;
    const auto* head = reinterpret_cast<const uchar*>(m_buffer.constData());
    if (memcmp(head, kFrameMagic, 4) != 0)
        m_error = QStringLiteral("bad frame magic");
    else if (head[4] != kVersion)
        m_error = QStringLiteral("unsupported frame version %1").arg(head[4]);
    else if ((head[5] & ~1u) != 0)
        m_error = QStringLiteral("unknown frame flags %1").arg(head[5]);
    // Read even after a head error, but only used when no error was set.
    const quint32 length = qFromBigEndian<quint32>(head + 12);
    // The length is checked before waiting for the payload, so an oversized frame fails at once
    // instead of stalling in NeedMore.
    if (m_error.isEmpty() && length > kMaxPayload)
        m_error = QStringLiteral("frame payload of %1 bytes over the limit").arg(length);
    if (!m_error.isEmpty())
        return Failed;
    // The head is valid but the payload is incomplete; it stays buffered until a later Feed.
    if (m_buffer.size() < qsizetype(kHeadSize + length))
        return NeedMore;
    frame->answer = head[5] & 1;
    frame->command = qFromBigEndian<quint16>(head + 6);
    frame->request = qFromBigEndian<quint32>(head + 8);
    frame->payload = m_buffer.mid(kHeadSize, length);
    // Drops exactly one frame, so the next call starts at the following frame's magic.
    m_buffer.remove(0, kHeadSize + length);
    return Ready;
}

// --- payload fields -----------------------------------------------------------------------------

KWireWriter& KWireWriter::u8(quint8 v)
{
    m_data.append(char(v));
    return *this;
}

KWireWriter& KWireWriter::u16(quint16 v)
{
    char b[2];
    qToBigEndian(v, b);
    m_data.append(b, 2);
    return *this;
}

KWireWriter& KWireWriter::u32(quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    m_data.append(b, 4);
    return *this;
}

KWireWriter& KWireWriter::u64(quint64 v)
{
    char b[8];
    qToBigEndian(v, b);
    m_data.append(b, 8);
    return *this;
}

KWireWriter& KWireWriter::str(const QString& text)
{
    // The length prefix is 16 bits, so text is cut to kMaxText UTF-8 bytes before it is counted.
    QByteArray utf8 = text.toUtf8().left(kMaxText);
    u16(quint16(utf8.size()));
    m_data.append(utf8);
    return *this;
}

KWireWriter& KWireWriter::bytes(const QByteArray& data)
{
    // A u32 length prefix; the writer puts no limit on the size, the reader checks it against its
    // own limit.
    u32(quint32(data.size()));
    m_data.append(data);
    return *this;
}

KWireWriter& KWireWriter::raw(const QByteArray& data)
{
    m_data.append(data);
    return *this;
}

bool KWireReader::take(int count, const char** at)
{
    // Comparing the remaining size avoids overflowing m_pos + count. Once m_ok is false, every
    // later read fails, so only the first error matters.
    if (!m_ok || count < 0 || m_data.size() - m_pos < count) {
        m_ok = false;
        return false;
    }
    *at = m_data.constData() + m_pos;
    m_pos += count;
    return true;
}

bool KWireReader::u8(quint8* v)
{
    const char* at;
    if (!take(1, &at))
        return false;
    *v = quint8(*at);
    return true;
}

bool KWireReader::u16(quint16* v)
{
    const char* at;
    if (!take(2, &at))
        return false;
    *v = qFromBigEndian<quint16>(at);
    return true;
}

bool KWireReader::u32(quint32* v)
{
    const char* at;
    if (!take(4, &at))
        return false;
    *v = qFromBigEndian<quint32>(at);
    return true;
}

bool KWireReader::u64(quint64* v)
{
    const char* at;
    if (!take(8, &at))
        return false;
    *v = qFromBigEndian<quint64>(at);
    return true;
}

bool KWireReader::i64(qint64* v)
{
    quint64 u;
    if (!u64(&u))
        return false;
    *v = qint64(u);
    return true;
}

bool KWireReader::str(QString* text)
{
    quint16 n;
    const char* at;
    if (!u16(&n))
        return false;
    // Checked before taking the bytes, matching the writer's kMaxText cut.
    if (n > kMaxText) {
        m_ok = false;
        return false;
    }
    if (!take(n, &at))
        return false;
    // Text that is not UTF-8 is a malformed field, not one to repair: a replaced character
    // would make an ID or a name that the other side never sent.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder is stateless, so each field is decoded on its own.
    QString decoded = decoder(QByteArrayView(at, n));
    if (decoder.hasError()) {
        m_ok = false;
        return false;
    }
    *text = std::move(decoded);
    return true;
}

bool KWireReader::bytes(QByteArray* data, quint32 limit)
{
    quint32 n;
    if (!u32(&n))
        return false;
    // Both the caller's limit and the bytes actually left must cover n. This keeps the int cast
    // below in range.
    if (n > limit || n > quint32(left())) {
        m_ok = false;
        return false;
    }
    return raw(data, int(n));
}

bool KWireReader::raw(QByteArray* data, int count)
{
    const char* at;
    if (!take(count, &at))
        return false;
    *data = QByteArray(at, count);
    return true;
}

// --- search datagrams ---------------------------------------------------------------------------

namespace {

// The head is the whole search request. An answer appends its fields to this same writer.
KWireWriter SearchHead(quint8 type, quint32 nonce)
{
    KWireWriter w;
    w.raw(QByteArray(kSearchMagic, 4)).u8(kVersion).u8(type).u16(0).u32(nonce);
    return w;
}

bool ReadSearchHead(KWireReader& r, quint8 wanted, quint32* nonce)
{
    QByteArray magic;
    quint8 version = 0, type = 0;
    quint16 reserved;
    // Every field must match except the reserved u16, which is read and ignored. The nonce is only
    // returned, not compared.
    return r.raw(&magic, 4) && magic == QByteArray(kSearchMagic, 4) && r.u8(&version) &&
           version == kVersion && r.u8(&type) && type == wanted && r.u16(&reserved) && r.u32(nonce);
}

} // namespace

QByteArray EncodeSearch(quint32 nonce)
{
    return SearchHead(kTypeSearch, nonce).data();
}

bool ParseSearch(const QByteArray& datagram, quint32* nonce)
{
    // Oversized datagrams are rejected before any parsing.
    if (datagram.size() > kMaxDatagram)
        return false;
    KWireReader r(datagram);
    return ReadSearchHead(r, kTypeSearch, nonce);
}

QByteArray EncodeSearchAnswer(quint32 nonce, const KDeviceInfo& info)
{
    KWireWriter w = SearchHead(kTypeAnswer, nonce);
    w.str(info.id).str(info.name).str(info.model);
    w.str(info.ip).str(info.netmask).str(info.gateway).str(info.dns);
    // The MAC is always exactly 6 bytes: shorter values get zero bytes appended, longer ones are
    // cut. For example, 4 bytes become 4 plus two zeros.
    w.raw(info.mac.leftJustified(6, '\0', true));
    for (const QString* v : {&info.mainVersion, &info.kernelVersion, &info.fpgaVersion,
                             &info.ioVersion, &info.playerVersion, &info.upgraderVersion})
        w.str(*v);
    w.u16(info.width).u16(info.height).u8(info.bootPicture ? 1 : 0).u16(info.tcpPort);
    return w.data();
}

bool ParseSearchAnswer(const QByteArray& datagram, quint32* nonce, KDeviceInfo* info)
{
    static_assert(kSearchHead == 12, "search head size");
    if (datagram.size() > kMaxDatagram)
        return false;
    KWireReader r(datagram);
    KDeviceInfo d;
    quint8 boot = 0;
    if (!ReadSearchHead(r, kTypeAnswer, nonce))
        return false;
    // The chain stops at the first failed read. The reader then reports not ok, which the check
    // below catches.
    r.str(&d.id) && r.str(&d.name) && r.str(&d.model) && r.str(&d.ip) && r.str(&d.netmask) &&
        r.str(&d.gateway) && r.str(&d.dns) && r.raw(&d.mac, 6) && r.str(&d.mainVersion) &&
        r.str(&d.kernelVersion) && r.str(&d.fpgaVersion) && r.str(&d.ioVersion) &&
        r.str(&d.playerVersion) && r.str(&d.upgraderVersion) && r.u16(&d.width) &&
        r.u16(&d.height) && r.u8(&boot) && r.u16(&d.tcpPort);
    // A record also needs a non-empty id and a non-zero TCP port; otherwise the whole answer is
    // dropped.
    if (!r.ok() || d.id.isEmpty() || d.tcpPort == 0)
        return false;
    d.bootPicture = boot != 0;
    *info = d;
    return true;
}

// The status comes first as a u16, which is the field answer readers such as KOneRequest take
// before the body.
QByteArray AnswerPayload(int status, const QByteArray& body)
{
    KWireWriter w;
    w.u16(quint16(status)).raw(body);
    return w.data();
}

// Accepts a single path component only: no separators, no NUL, not "." or "..", and 1 to 255
// QString units.
bool IsPlainFileName(const QString& name)
{
    return !name.isEmpty() && name.size() <= 255 && name != QLatin1String(".") &&
           name != QLatin1String("..") && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// Exactly 32 lowercase hex digits, the form QByteArray::toHex produces. Uppercase digits are
// rejected.
bool IsDigest(const QString& md5)
{
    if (md5.size() != 32)
        return false;
    for (QChar c : md5)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
              (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}

bool LoopbackOnly()
{
    // Only the exact value "loopback" turns the rule on.
    return qEnvironmentVariable("KESTROVA_NET") == QLatin1String("loopback");
}

quint16 SearchPort()
{
    bool ok = false;
    const int port = qEnvironmentVariableIntValue("KESTROVA_SEARCH_PORT", &ok);
    // A missing, non-numeric or out-of-range value falls back to kDefaultSearchPort; for example,
    // 70000 or 0 do.
    return ok && port > 0 && port <= 65535 ? quint16(port) : kDefaultSearchPort;
}

} // namespace protocol
} // namespace Ky
