/*
 * Tests the device protocol's frame codec, its wire reader, the search datagrams, the file-name
 * checks, the search port read from the environment and the status texts. KFrameCodec::Encode
 * turns a KFrame into a head of kHeadSize bytes followed by its payload. A KFrameCodec instance
 * takes bytes through Feed and gives frames through Next, which answers Ready for each complete
 * frame, NeedMore while bytes are short, and Failed after a bad head. Once it has failed, Feed
 * also returns false. Each data-driven slot reads the rows that its matching _data function adds.
 */
#include "kdevnetprotocol.h"
#include "ktestmain.h"
#include "ktranslation.h"

using namespace Ky;
using namespace Ky::protocol;

class TestKFrameCodec : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void hostileHead_data();
    void hostileHead();
    void wireReaderStopsAtBadField_data();
    void wireReaderStopsAtBadField();
    void searchAnswerRoundTrip();
    void searchAnswerRejectsEveryTruncation();
    void searchAnswerRejects_data();
    void searchAnswerRejects();
    void names_data();
    void names();
    void searchPortFromEnvironment_data();
    void searchPortFromEnvironment();
    void everyStatusHasText();
};

namespace {

// Builds deterministic payload bytes from (i * 131 + 7) & 0xff. Because 131 is odd, the values
// cycle with period 256, so a byte that is shifted or dropped shows up in the comparison. For
// example, i = 0, 1, 2 give 7, 138 and 13.
QByteArray Pattern(int size)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 131 + 7) & 0xff);
    return b;
}

// Writes a head field by field instead of using Encode, so rows can carry values that Encode would
// not produce. The fields are 4 magic bytes, version u8, flags u8, command u16, request u32 and
// payload length u32, which is 16 bytes. The command is fixed to Hello and the request to 1.
QByteArray Head(const char* magic, quint8 version, quint8 flags, quint32 length)
{
    KWireWriter w;
    w.raw(QByteArray(magic, 4)).u8(version).u8(flags).u16(Hello).u32(1).u32(length);
    return w.data();
}

// The name carries a non-ASCII character, so it takes more UTF-8 bytes than characters.
// searchAnswerRejects_data looks up these name bytes in the encoded datagram.
KDeviceInfo SampleDevice()
{
    KDeviceInfo d;
    d.id = QStringLiteral("KY-C16-100001");
    d.name = QStringLiteral("Hall ü");
    d.model = QStringLiteral("KY-C16");
    d.ip = QStringLiteral("192.168.0.20");
    d.netmask = QStringLiteral("255.255.255.0");
    d.gateway = QStringLiteral("192.168.0.1");
    d.dns = QStringLiteral("192.168.0.2");
    d.mac = QByteArray::fromHex("0a1b2c3d4e5f");
    d.mainVersion = QStringLiteral("1");
    d.kernelVersion = QStringLiteral("2");
    d.fpgaVersion = QStringLiteral("3");
    d.ioVersion = QStringLiteral("4");
    d.playerVersion = QStringLiteral("5");
    d.upgraderVersion = QStringLiteral("6");
    d.width = 65535;
    d.height = 32;
    d.bootPicture = true;
    d.tcpPort = 40000;
    return d;
}

} // namespace

// Frames survive encoding and decoding whatever pieces the stream arrives in.
void TestKFrameCodec::roundTrip_data()
{
    QTest::addColumn<int>("payloadSize");
    QTest::addColumn<int>("piece");
    QTest::addColumn<bool>("answer");
    QTest::newRow("empty payload, whole") << 0 << 1 << false;
    QTest::newRow("small, byte by byte") << 37 << 1 << true;
    QTest::newRow("chunk, odd pieces") << 70000 << 4093 << false;
    // The largest allowed payload, fed in 65536-byte pieces, so each head and the frame boundary
    // land inside a piece.
    QTest::newRow("largest payload") << int(kMaxPayload) << 65536 << true;
}

void TestKFrameCodec::roundTrip()
{
    QFETCH(int, payloadSize);
    QFETCH(int, piece);
    QFETCH(bool, answer);
    // The request number uses all four bytes with the top bit set, so a truncated or sign-extended
    // request number would fail the comparison.
    KFrame first{answer, FileChunk, 0xfedcba98u, Pattern(payloadSize)};
    KFrame second{!answer, ProgramSet, 7, QByteArrayLiteral("tail")};
    // Two frames are sent back to back so a piece can straddle the boundary, and the second frame
    // must not pick up bytes of the first. The answer flag is inverted between them, so both
    // values go through in every row.
    const QByteArray stream = KFrameCodec::Encode(first) + KFrameCodec::Encode(second);
    // Each encoded frame is kHeadSize plus its payload, and "tail" adds 4. The empty row, for
    // example, gives 2 * kHeadSize + 4.
    QCOMPARE(stream.size(), 2 * kHeadSize + payloadSize + 4);

    KFrameCodec codec;
    QList<KFrame> got;
    // mid clips the last piece to what is left, so the final Feed may be shorter than piece.
    for (int at = 0; at < stream.size(); at += piece) {
        QVERIFY(codec.Feed(stream.mid(at, piece)));
        KFrame frame;
        KFrameCodec::Result r;
        // After each Feed every finished frame is drained, and the loop must stop on NeedMore,
        // never on Failed.
        while ((r = codec.Next(&frame)) == KFrameCodec::Ready)
            got << frame;
        QCOMPARE(r, KFrameCodec::NeedMore);
    }
    QCOMPARE(got.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const KFrame& want = i == 0 ? first : second;
        QCOMPARE(got[i].answer, want.answer);
        QCOMPARE(got[i].command, want.command);
        QCOMPARE(got[i].request, want.request);
        QCOMPARE(got[i].payload, want.payload);
    }
    // After both frames nothing may stay buffered in the codec.
    QCOMPARE(codec.buffered(), 0);
}

// A bad head is refused as soon as its 16 bytes are in, before any payload arrives, and the
// stream stays refused.
void TestKFrameCodec::hostileHead_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::newRow("wrong magic") << Head("KYNQ", kVersion, 0, 0);
    QTest::newRow("text instead of a frame") << QByteArrayLiteral("GET / HTTP/1.1\r\nHost:");
    QTest::newRow("version 0") << Head("KYNP", 0, 0, 0);
    QTest::newRow("version 2") << Head("KYNP", 2, 0, 0);
    QTest::newRow("unknown flag bit") << Head("KYNP", kVersion, 2, 0);
    QTest::newRow("payload one over the limit") << Head("KYNP", kVersion, 0, kMaxPayload + 1);
    QTest::newRow("payload of 4 GiB") << Head("KYNP", kVersion, 1, 0xffffffffu);
}

void TestKFrameCodec::hostileHead()
{
    QFETCH(QByteArray, head);
    KFrameCodec codec;
    KFrame frame;
    // Feeds one byte short of a head: Next must wait rather than judge a partial head.
    QVERIFY(codec.Feed(head.left(kHeadSize - 1)));
    QCOMPARE(codec.Next(&frame), KFrameCodec::NeedMore);
    // Completes the head without any payload, so Failed can only come from the head itself.
    QVERIFY(codec.Feed(head.mid(kHeadSize - 1)));
    QCOMPARE(codec.Next(&frame), KFrameCodec::Failed);
    QVERIFY(!codec.error().isEmpty());
    // Nothing good comes after a broken head, not even a valid frame.
    QVERIFY(!codec.Feed(KFrameCodec::Encode(KFrame{false, Hello, 1, {}})));
    QCOMPARE(codec.Next(&frame), KFrameCodec::Failed);
}

// A field that claims more than is there (or more than its limit) fails, and so does every
// read after it.
void TestKFrameCodec::wireReaderStopsAtBadField_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("limit");
    KWireWriter longText;
    // The claimed length is actually present, so only the kMaxText limit can refuse it. The
    // trailing u8 would be readable if the reader did not stay failed.
    longText.u16(kMaxText + 1).raw(QByteArray(kMaxText + 1, 'a')).u8(1);
    QTest::newRow("text over the limit") << longText.data() << "str" << 0;
    KWireWriter shortText;
    // Claims 10 bytes, but only 3 follow.
    shortText.u16(10).raw("abc");
    QTest::newRow("text longer than the payload") << shortText.data() << "str" << 0;
    KWireWriter shortBytes;
    // The bytes field has a u32 count, here 0xffffffff, with four bytes present and the limit set
    // to kMaxPayload.
    shortBytes.u32(0xffffffffu).raw("abcd");
    QTest::newRow("bytes longer than the payload")
        << shortBytes.data() << "bytes" << int(kMaxPayload);
    KWireWriter overChunk;
    // The data is present in full and fits the payload, but it exceeds the kMaxChunk limit passed
    // to bytes.
    overChunk.u32(kMaxChunk + 1).raw(QByteArray(kMaxChunk + 1, 'x'));
    QTest::newRow("bytes over the chunk limit") << overChunk.data() << "bytes" << int(kMaxChunk);
    // Only two bytes are given where bytes needs a four-byte count.
    QTest::newRow("count cut short") << QByteArray("\x00\x00", 2) << "bytes" << int(kMaxPayload);
    // Text that is not UTF-8 would come back longer and different when written again.
    KWireWriter notUtf8;
    // 0xff never occurs in valid UTF-8.
    notUtf8.u16(4).raw("KY-\xff").u8(1);
    QTest::newRow("text not UTF-8") << notUtf8.data() << "str" << 0;
    KWireWriter cutSequence;
    // 0xe4 starts a three-byte UTF-8 sequence, but the text ends after it.
    cutSequence.u16(2).raw("a\xe4").u8(1);
    QTest::newRow("text ends inside a character") << cutSequence.data() << "str" << 0;
}

void TestKFrameCodec::wireReaderStopsAtBadField()
{
    QFETCH(QByteArray, payload);
    QFETCH(QString, field);
    QFETCH(int, limit);
    KWireReader r(payload);
    QString text;
    QByteArray bytes;
    // limit is only used for bytes rows, and str rows pass 0.
    QVERIFY(field == QLatin1String("str") ? !r.str(&text) : !r.bytes(&bytes, quint32(limit)));
    // After one failed field the reader stays failed: even a u8 read that the remaining data could
    // satisfy fails, and left() reports 0.
    QVERIFY(!r.ok());
    quint8 b = 0;
    QVERIFY(!r.u8(&b));
    QCOMPARE(r.left(), 0);
}

void TestKFrameCodec::searchAnswerRoundTrip()
{
    const KDeviceInfo d = SampleDevice();
    // The nonce has four distinct bytes, so a byte-order mistake would change it.
    const QByteArray datagram = EncodeSearchAnswer(0x01020304u, d);
    QVERIFY(datagram.size() <= kMaxDatagram);
    quint32 nonce = 0;
    KDeviceInfo got;
    // Extra bytes after the known fields are accepted and ignored. The "oversized" row shows that
    // only the datagram size limit bounds them.
    QVERIFY(ParseSearchAnswer(datagram + QByteArrayLiteral("later fields"), &nonce, &got));
    QCOMPARE(nonce, 0x01020304u);
    QCOMPARE(got.id, d.id);
    QCOMPARE(got.name, d.name);
    QCOMPARE(got.model, d.model);
    QCOMPARE(got.ip, d.ip);
    QCOMPARE(got.netmask, d.netmask);
    QCOMPARE(got.gateway, d.gateway);
    QCOMPARE(got.dns, d.dns);
    QCOMPARE(got.mac, d.mac);
    QCOMPARE(QStringList({got.mainVersion, got.kernelVersion, got.fpgaVersion, got.ioVersion,
                          got.playerVersion, got.upgraderVersion}),
             QStringList({"1", "2", "3", "4", "5", "6"}));
    QCOMPARE(got.width, d.width);
    QCOMPARE(got.height, d.height);
    QCOMPARE(got.bootPicture, true);
    QCOMPARE(got.tcpPort, d.tcpPort);
    // The search itself is not an answer, and an answer is not a search.
    QVERIFY(!ParseSearchAnswer(EncodeSearch(5), &nonce, &got));
    // Each parser accepts only its own kind of datagram.
    QVERIFY(!ParseSearch(datagram, &nonce));
    QVERIFY(ParseSearch(EncodeSearch(5), &nonce));
    QCOMPARE(nonce, 5u);
}

void TestKFrameCodec::searchAnswerRejectsEveryTruncation()
{
    const QByteArray datagram = EncodeSearchAnswer(1, SampleDevice());
    quint32 nonce = 0;
    KDeviceInfo got;
    got.id = QStringLiteral("untouched");
    // Every proper prefix, from 0 bytes up to one short, must be refused.
    for (int n = 0; n < datagram.size(); ++n)
        QVERIFY2(!ParseSearchAnswer(datagram.left(n), &nonce, &got),
                 qPrintable(QString::number(n)));
    // A refused datagram leaves the output untouched, so parsing must not fill got partially.
    QCOMPARE(got.id, QStringLiteral("untouched"));
}

void TestKFrameCodec::searchAnswerRejects_data()
{
    QTest::addColumn<QByteArray>("datagram");
    KDeviceInfo noId = SampleDevice();
    noId.id.clear();
    QTest::newRow("empty ID") << EncodeSearchAnswer(1, noId);
    KDeviceInfo noPort = SampleDevice();
    noPort.tcpPort = 0;
    QTest::newRow("no TCP port") << EncodeSearchAnswer(1, noPort);
    QByteArray version = EncodeSearchAnswer(1, SampleDevice());
    version[4] = 2;
    QTest::newRow("version 2") << version;
    QByteArray magic = EncodeSearchAnswer(1, SampleDevice());
    magic[0] = 'X';
    QTest::newRow("wrong magic") << magic;
    // The valid answer followed by kMaxDatagram zero bytes is refused on size alone, since
    // trailing bytes are otherwise accepted.
    QTest::newRow("oversized") << EncodeSearchAnswer(1, SampleDevice()) +
                                      QByteArray(kMaxDatagram, 0);
    QByteArray badName = EncodeSearchAnswer(1, SampleDevice());
    // Finds the name's UTF-8 bytes in the datagram and makes the first one 0xff. The check at > 0
    // ensures the lookup found them after the datagram start.
    const qsizetype at = badName.indexOf(SampleDevice().name.toUtf8());
    QVERIFY(at > 0);
    badName[at] = char(0xff);
    QTest::newRow("name not UTF-8") << badName;
}

void TestKFrameCodec::searchAnswerRejects()
{
    QFETCH(QByteArray, datagram);
    quint32 nonce = 0;
    KDeviceInfo got;
    QVERIFY(!ParseSearchAnswer(datagram, &nonce, &got));
}

void TestKFrameCodec::names_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("plainName");
    QTest::addColumn<bool>("digest");
    // A digest must be exactly 32 lower-case hex characters: upper case, 16 characters or an added
    // extension are refused. A plain name excludes ".", "..", either slash and the empty string.
    QTest::newRow("digest") << "0123456789abcdef0123456789abcdef" << true << true;
    QTest::newRow("upper-case digest") << "0123456789ABCDEF0123456789ABCDEF" << true << false;
    QTest::newRow("short digest") << "0123456789abcdef" << true << false;
    QTest::newRow("media name") << "0123456789abcdef0123456789abcdef.png" << true << false;
    QTest::newRow("parent") << ".." << false << false;
    QTest::newRow("dot") << "." << false << false;
    QTest::newRow("path") << "../etc/passwd" << false << false;
    QTest::newRow("backslash path") << "a\\b" << false << false;
    QTest::newRow("empty") << "" << false << false;
}

void TestKFrameCodec::names()
{
    QFETCH(QString, text);
    QFETCH(bool, plainName);
    QFETCH(bool, digest);
    QCOMPARE(IsPlainFileName(text), plainName);
    QCOMPARE(IsDigest(text), digest);
}

void TestKFrameCodec::searchPortFromEnvironment_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("port");
    QTest::newRow("set") << QByteArray("40123") << 40123;
    QTest::newRow("unset") << QByteArray() << int(kDefaultSearchPort);
    QTest::newRow("zero") << QByteArray("0") << int(kDefaultSearchPort);
    QTest::newRow("too large") << QByteArray("70000") << int(kDefaultSearchPort);
    QTest::newRow("not a number") << QByteArray("port") << int(kDefaultSearchPort);
}

void TestKFrameCodec::searchPortFromEnvironment()
{
    QFETCH(QByteArray, value);
    QFETCH(int, port);
    // A null value in a row means the variable is unset. "0", 70000 and non-numeric text all fall
    // back to kDefaultSearchPort, as shown by the other rows.
    if (value.isNull())
        qunsetenv("KESTROVA_SEARCH_PORT");
    else
        qputenv("KESTROVA_SEARCH_PORT", value);
    QCOMPARE(int(SearchPort()), port);
    // Unset again so later tests see the default port.
    qunsetenv("KESTROVA_SEARCH_PORT");
}

// Every status the protocol uses has a text for the operator.
void TestKFrameCodec::everyStatusHasText()
{
    // Only the listed codes are checked. 8, 9, 13 and 27 are not among them.
    for (int code : {0,  1,  2,  3,  4,  5,  6,  7,  10, 11, 12, 14, 15,
                     16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 28})
        QVERIFY2(!KTranslation::instance()->translateFromErrorCode(code).isEmpty(),
                 qPrintable(QString::number(code)));
}

KESTROVA_TEST_MAIN(TestKFrameCodec)
#include "tst_kframecodec.moc"
