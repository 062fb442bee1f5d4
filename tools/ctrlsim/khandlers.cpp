// The controller side of each request: one function per command, gathered in Handlers().
#include "kctrlsim.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QSaveFile>

namespace Ky {
namespace sim {

using namespace protocol;

namespace {

// Upper bound on an announced file size: 4 << 30 bytes, which is 4 GiB. FileBegin refuses anything
// larger with StatusNoSpace before it touches the disk.
constexpr quint64 kMaxFileSize = quint64(4) << 30;

// The client sends its protocol version. One below kVersion is refused; an equal or higher one is
// accepted and answered with the emulator's own kVersion, then the controller's id and model.
int Hello(Session& s, KWireReader& in, KWireWriter& out)
{
    quint16 version = 0;
    if (!in.u16(&version))
        return StatusParseFailed;
    if (version < kVersion)
        return StatusVersionTooLow;
    out.u16(kVersion).str(s.controller->info.id).str(s.controller->info.model);
    return StatusSuccess;
}

// Answers 1 or 0 per digest, in request order, for whether this controller holds a file with that
// digest. The whole list is parsed before any answer field is written, so a malformed entry gives
// StatusParseFailed with no half-written list.
int FileHave(Session& s, KWireReader& in, KWireWriter& out)
{
    quint32 n = 0;
    if (!in.u32(&n) || n > kMaxListCount)
        return StatusParseFailed;
    QList<quint8> held;
    for (quint32 i = 0; i < n; ++i) {
        QString md5;
        if (!in.str(&md5))
            return StatusParseFailed;
        // Only the digest is looked up; the name the file is held under plays no part here.
        held << (s.controller->held.contains(md5) ? 1 : 0);
    }
    out.u32(n);
    for (quint8 h : held)
        out.u8(h);
    // held.count(1) counts the ones: of 3 digests with 2 held, the line reads "have ID 2 of 3".
    s.emulator->Event(
        QStringLiteral("have %1 %2 of %3").arg(s.controller->info.id).arg(held.count(1)).arg(n));
    return StatusSuccess;
}

// Closes the partial file, which the unique_ptr owns, and clears the digest state. An empty
// fileMd5 is what FileChunk and FileEnd take as no transfer open. The file stays on disk, so a
// later FileBegin with the same digest resumes from it.
void DropPartial(Session& s)
{
    s.partial.reset();
    s.hash.reset();
    s.held = 0;
    s.fileMd5.clear();
}

int FileBegin(Session& s, KWireReader& in, KWireWriter& out)
{
    QString name, md5;
    quint64 size = 0;
    // Any transfer still open on this session is abandoned first, so even a failed FileBegin
    // leaves the session with no transfer.
    DropPartial(s);
    if (!in.str(&name) || !in.str(&md5) || !in.u64(&size) || !IsPlainFileName(name) ||
        !IsDigest(md5)) {
        // Each failure answers offset 0, so the answer has the same shape whatever the status.
        out.u64(0);
        return StatusParseFailed;
    }
    if (size > kMaxFileSize) {
        out.u64(0);
        return StatusNoSpace;
    }
    // The partial file is keyed by digest, not by name, so the same content sent again continues
    // where an earlier connection stopped.
    const QString path = s.controller->partialPath(md5);
    // A leftover longer than the announced size cannot be a prefix of this file, so it is deleted
    // and the transfer starts at 0. An equal or shorter leftover is kept and resumed.
    if (QFileInfo(path).size() > qint64(size))
        QFile::remove(path);
    // Unbuffered: what was acknowledged is in the file, whatever happens to this connection.
    auto partial = std::make_unique<QFile>(path);
    if (!partial->open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        out.u64(0);
        return StatusCreateFileFailed;
    }
    // What an earlier connection left is hashed first, in pieces like the chunks to come.
    auto hash = std::make_unique<KChunkHasher>();
    while (!partial->atEnd()) {
        const QByteArray piece = partial->read(kMaxChunk);
        // An empty read before the end means the leftover cannot be read back; the transfer is
        // refused rather than hashed wrongly.
        if (piece.isEmpty()) {
            out.u64(0);
            return StatusCreateFileFailed;
        }
        hash->Add(piece);
    }
    s.fileName = name;
    s.fileMd5 = md5;
    s.fileSize = size;
    // The answer offset is the leftover size. If a cut connection left 300 bytes, the client is
    // told 300 and its next chunk must start at 300.
    s.held = quint64(partial->size());
    s.partial = std::move(partial);
    s.hash = std::move(hash);
    s.emulator->Event(QStringLiteral("file-begin %1 %2 %3 size %4 offset %5")
                          .arg(s.controller->info.id, md5, name)
                          .arg(size)
                          .arg(s.held));
    out.u64(s.held);
    return StatusSuccess;
}

// Chunks must arrive strictly in order. Every answer, success or not, carries the bytes held so
// far, so the client always learns where to go on from.
int FileChunk(Session& s, KWireReader& in, KWireWriter& out)
{
    quint64 offset = 0;
    QByteArray data;
    if (s.fileMd5.isEmpty() || !in.u64(&offset) || !in.bytes(&data, kMaxChunk)) {
        out.u64(s.held);
        return StatusParseFailed;
    }
    // With held 300 and fileSize 1000, offset 300 with 700 bytes is accepted. Offset 200, or
    // offset 300 with 701 bytes, is refused with StatusReceiveFailed.
    if (offset != s.held || offset + quint64(data.size()) > s.fileSize) {
        out.u64(s.held);
        return StatusReceiveFailed;
    }
    if (!s.partial->seek(qint64(offset)) || s.partial->write(data) != data.size()) {
        // Whatever part went in is not acknowledged: start that file over.
        s.partial->resize(qint64(offset));
        out.u64(s.held);
        return StatusWriteFileFailed;
    }
    // Digest and count grow only after the write succeeded, so both keep matching the file's
    // contents.
    s.hash->Add(data);
    s.held += quint64(data.size());
    out.u64(s.held);
    return StatusSuccess;
}

// Completes a transfer by checking the byte count and the running digest against the announced
// size and digest. It then moves the partial file to files/<name> and records digest -> name in
// held.
int FileEnd(Session& s, KWireReader& in, KWireWriter&)
{
    QString md5;
    if (!in.str(&md5))
        return StatusParseFailed;
    // The same end again (its answer was lost): the file is held already.
    if (s.fileMd5.isEmpty() && s.controller->held.contains(md5))
        return StatusSuccess;
    // A digest other than the one begun, or no transfer open at all, is a parse failure.
    if (md5 != s.fileMd5 || s.fileMd5.isEmpty())
        return StatusParseFailed;
    const QString path = s.controller->partialPath(md5);
    const QString actual = QString::fromLatin1(s.hash->Result().toHex());
    // Both checks must pass: a shorter file, or a full-length file with other content, is a
    // mismatch.
    const bool good = s.held == s.fileSize && actual == md5;
    s.emulator->Event(QStringLiteral("file-end %1 %2 %3")
                          .arg(s.controller->info.id, md5,
                               good ? QStringLiteral("ok") : QStringLiteral("mismatch ") + actual));
    const QString name = s.fileName;
    // The session is cleared whatever the outcome. After a mismatch, a repeated end with that
    // digest finds no transfer and no held file, so it fails again.
    DropPartial(s);
    if (!good) {
        // The bad partial file is deleted, so the next FileBegin starts at 0 instead of resuming
        // broken data.
        QFile::remove(path);
        return StatusReceiveFailed;
    }
    const QString target = s.controller->filesDir() + QLatin1Char('/') + name;
    // Removed first because QFile::rename does not replace an existing file.
    QFile::remove(target);
    if (!QFile::rename(path, target))
        return StatusWriteFileFailed;
    // A name now holds other content: forget the digest it held before.
    for (auto it = s.controller->held.begin(); it != s.controller->held.end();)
        it = it.value() == name ? s.controller->held.erase(it) : std::next(it);
    // QHash::insert replaces the entry, so a digest held before under another name now maps to
    // this one.
    s.controller->held.insert(md5, name);
    return StatusSuccess;
}

// Every (name, digest) pair must match held exactly; one mismatch refuses the whole list. The list
// is written as "name digest" lines through QSaveFile, so program.txt changes only when the commit
// succeeds. n = 0 writes an empty program.txt.
int ProgramSet(Session& s, KWireReader& in, KWireWriter&)
{
    quint32 n = 0;
    if (!in.u32(&n) || n > kMaxListCount)
        return StatusParseFailed;
    QByteArray list;
    for (quint32 i = 0; i < n; ++i) {
        QString name, md5;
        if (!in.str(&name) || !in.str(&md5))
            return StatusParseFailed;
        // A digest that is not held under exactly this name gives StatusFileNotFound.
        if (s.controller->held.value(md5) != name)
            return StatusFileNotFound;
        list += (name + QLatin1Char(' ') + md5 + QLatin1Char('\n')).toUtf8();
    }
    QSaveFile file(s.controller->dir + QStringLiteral("/program.txt"));
    if (!file.open(QIODevice::WriteOnly) || file.write(list) != list.size() || !file.commit())
        return StatusWriteFileFailed;
    s.emulator->Event(QStringLiteral("program %1 %2 files").arg(s.controller->info.id).arg(n));
    return StatusSuccess;
}

// The boot picture is a held file named in boot.txt; the search answer carries the flag.
int BootSet(Session& s, KWireReader& in, KWireWriter&)
{
    QString md5, name;
    if (const int status = TakeHeld(s, in, &md5, &name); status != StatusSuccess)
        return status;
    // bootPicture is set only after boot.txt has been committed whole.
    QSaveFile file(s.controller->dir + QStringLiteral("/boot.txt"));
    const QByteArray line = (name + QLatin1Char(' ') + md5 + QLatin1Char('\n')).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(line) != line.size() || !file.commit())
        return StatusWriteFileFailed;
    s.controller->info.bootPicture = true;
    s.emulator->Event(QStringLiteral("boot %1 %2").arg(s.controller->info.id, name));
    return StatusSuccess;
}

// Succeeds when no boot picture is set too. Only a boot.txt that exists but cannot be removed
// fails.
int BootRemove(Session& s, KWireReader&, KWireWriter&)
{
    const QString path = s.controller->dir + QStringLiteral("/boot.txt");
    if (QFile::exists(path) && !QFile::remove(path))
        return StatusRemoveFileFailed;
    s.controller->info.bootPicture = false;
    s.emulator->Event(QStringLiteral("boot %1 removed").arg(s.controller->info.id));
    return StatusSuccess;
}

// The brightness plan: a held schedule file copied to luminance_file. A controller that was
// never given one answers the factory plan, full brightness on both ports.
const char kFactoryPlan[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<Node>\n"
                            "    <PortType name=\"Distinguish\">\n"
                            "        <Attribute Name=\"flags\">0</Attribute>\n"
                            "    </PortType>\n"
                            "    <PortType name=\"One\">\n"
                            "        <Attribute Name=\"bs_default_brightness\">100</Attribute>\n"
                            "        <Attribute Name=\"bs_setting\">bs_default</Attribute>\n"
                            "    </PortType>\n"
                            "    <PortType name=\"Two\">\n"
                            "        <Attribute Name=\"bs_default_brightness\">100</Attribute>\n"
                            "        <Attribute Name=\"bs_setting\">bs_default</Attribute>\n"
                            "    </PortType>\n"
                            "</Node>\n";

QString LuminancePath(const Session& s)
{
    return s.controller->dir + QStringLiteral("/luminance_file");
}

// Without luminance_file the factory plan is answered. Otherwise at most kMaxPayload - 16 bytes of
// the file are sent, and a longer file is cut there.
int LuminanceGet(Session& s, KWireReader&, KWireWriter& out)
{
    QFile file(LuminancePath(s));
    if (!file.exists()) {
        out.bytes(QByteArray(kFactoryPlan));
        return StatusSuccess;
    }
    if (!file.open(QIODevice::ReadOnly))
        return StatusReadFileFailed;
    const QByteArray plan = file.read(kMaxPayload - 16);
    out.bytes(plan);
    return StatusSuccess;
}

// Copies the held file's whole content into luminance_file. The previous plan is replaced only
// when the save commits.
int LuminanceSet(Session& s, KWireReader& in, KWireWriter&)
{
    QString md5, name;
    if (const int status = TakeHeld(s, in, &md5, &name); status != StatusSuccess)
        return status;
    QFile source(s.controller->filesDir() + QLatin1Char('/') + name);
    if (!source.open(QIODevice::ReadOnly))
        return StatusReadFileFailed;
    const QByteArray plan = source.readAll();
    QSaveFile file(LuminancePath(s));
    if (!file.open(QIODevice::WriteOnly) || file.write(plan) != plan.size() || !file.commit())
        return StatusWriteFileFailed;
    s.emulator->Event(
        QStringLiteral("luminance %1 %2 bytes").arg(s.controller->info.id).arg(plan.size()));
    return StatusSuccess;
}

// The reboot plan: the first 21 bytes of what was sent, kept in reboot.bin.
constexpr int kPlanSize = 21;

// The answer is always exactly kPlanSize bytes: 21 zero bytes when reboot.bin is missing,
// zero-padded when the file is shorter.
int RebootGet(Session& s, KWireReader&, KWireWriter& out)
{
    QFile file(s.controller->dir + QStringLiteral("/reboot.bin"));
    QByteArray plan = file.open(QIODevice::ReadOnly) ? file.read(kPlanSize) : QByteArray();
    out.bytes(plan.leftJustified(kPlanSize, '\0', true));
    return StatusSuccess;
}

// A plan shorter than 21 bytes is refused; a longer one, up to kMaxText, is cut to its first 21.
// If 30 bytes are sent, 21 are stored and logged as 42 hex digits.
int RebootSet(Session& s, KWireReader& in, KWireWriter&)
{
    QByteArray plan;
    if (!in.bytes(&plan, kMaxText) || plan.size() < kPlanSize)
        return StatusParseFailed;
    QSaveFile file(s.controller->dir + QStringLiteral("/reboot.bin"));
    plan.truncate(kPlanSize);
    if (!file.open(QIODevice::WriteOnly) || file.write(plan) != plan.size() || !file.commit())
        return StatusWriteFileFailed;
    s.emulator->Event(QStringLiteral("reboot-plan %1 %2")
                          .arg(s.controller->info.id, QString::fromLatin1(plan.toHex())));
    return StatusSuccess;
}

// The announced addresses change; requests still reach the emulator on 127.0.0.1.
int NetGet(Session& s, KWireReader&, KWireWriter& out)
{
    const KDeviceInfo& d = s.controller->info;
    // The dhcp flag goes out as one byte, then the four address strings.
    out.u8(s.controller->dhcp ? 1 : 0).str(d.ip).str(d.netmask).str(d.gateway).str(d.dns);
    return StatusSuccess;
}

// Only the flag changes; the announced addresses stay as they were.
int NetSetDhcp(Session& s, KWireReader&, KWireWriter&)
{
    s.controller->dhcp = true;
    s.emulator->Event(QStringLiteral("network %1 dhcp").arg(s.controller->info.id));
    return StatusSuccess;
}

// All four strings must parse as IPv4 before any is stored, so one bad address changes nothing. A
// fixed setting turns dhcp off.
int NetSetFixed(Session& s, KWireReader& in, KWireWriter&)
{
    QString ip, mask, gateway, dns;
    if (!(in.str(&ip) && in.str(&mask) && in.str(&gateway) && in.str(&dns)))
        return StatusParseFailed;
    for (const QString& a : {ip, mask, gateway, dns})
        if (QHostAddress(a).protocol() != QAbstractSocket::IPv4Protocol)
            return StatusParseFailed;
    KDeviceInfo& d = s.controller->info;
    d.ip = ip;
    d.netmask = mask;
    d.gateway = gateway;
    d.dns = dns;
    s.controller->dhcp = false;
    s.emulator->Event(
        QStringLiteral("network %1 fixed %2 %3 %4 %5").arg(d.id, ip, mask, gateway, dns));
    return StatusSuccess;
}

// The controller clock is the host clock plus the stored offset, so it keeps running after
// TimeSet.
int TimeGet(Session& s, KWireReader&, KWireWriter& out)
{
    out.i64(QDateTime::currentMSecsSinceEpoch() + s.controller->clockOffsetMs);
    return StatusSuccess;
}

int TimeSet(Session& s, KWireReader& in, KWireWriter&)
{
    qint64 ms = 0;
    if (!in.i64(&ms))
        return StatusParseFailed;
    // A controller's clock runs from 1970 to the end of year 9999.
    constexpr qint64 kLatest = 253402300799999LL;
    if (ms < 0 || ms > kLatest)
        return StatusSetTimeFailed;
    // Setting a time one hour ahead of the host stores offset 3600000, which every later TimeGet
    // adds.
    s.controller->clockOffsetMs = ms - QDateTime::currentMSecsSinceEpoch();
    s.emulator->Event(QStringLiteral("time %1 %2")
                          .arg(s.controller->info.id,
                               QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODate)));
    return StatusSuccess;
}

} // namespace

int TakeHeld(Session& s, KWireReader& in, QString* md5, QString* name)
{
    if (!in.str(md5) || !IsDigest(*md5))
        return StatusParseFailed;
    *name = s.controller->held.value(*md5);
    return name->isEmpty() ? StatusFileNotFound : StatusSuccess;
}

bool WriteStateFile(const Controller& c, const QString& name, const QByteArray& bytes)
{
    QSaveFile file(c.dir + QLatin1Char('/') + name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// Maps each protocol command number to its function. AddMaintenanceHandlers inserts after this
// list, so its entry would win for a command in both.
QHash<quint16, Handler> Handlers()
{
    QHash<quint16, Handler> table{
        {protocol::Hello, Hello},
        {protocol::FileHave, FileHave},
        {protocol::FileBegin, FileBegin},
        {protocol::FileChunk, FileChunk},
        {protocol::FileEnd, FileEnd},
        {protocol::ProgramSet, ProgramSet},
        {protocol::TimeGet, TimeGet},
        {protocol::TimeSet, TimeSet},
        {protocol::BootSet, BootSet},
        {protocol::BootRemove, BootRemove},
        {protocol::LuminanceGet, LuminanceGet},
        {protocol::LuminanceSet, LuminanceSet},
        {protocol::RebootGet, RebootGet},
        {protocol::RebootSet, RebootSet},
        {protocol::NetGet, NetGet},
        {protocol::NetSetDhcp, NetSetDhcp},
        {protocol::NetSetFixed, NetSetFixed},
    };
    AddMaintenanceHandlers(table);
    return table;
}

} // namespace sim
} // namespace Ky
