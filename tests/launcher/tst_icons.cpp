// The icon resources the executable carries: every path the windows load exists, decodes
// and has the size the tool bars expect; the ICO files are well-formed.

#include "ktestmain.h"

#include <QFile>
#include <QImage>
#include <QtEndian>

class TestIcons : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pngIcons_data();
    void pngIcons();
    void icoFiles_data();
    void icoFiles();
};

void TestIcons::pngIcons_data()
{
    QTest::addColumn<QString>("path");
    const char* names[] = {"time",
                           "stretched_up_down",
                           "device_mark",
                           "screen_new",
                           "play",
                           "screen_setting",
                           "bright_setting",
                           "updateDevName",
                           "SourceFile",
                           "logo",
                           "copy",
                           "close",
                           "export",
                           "open",
                           "about",
                           "down",
                           "background",
                           "boot_logo",
                           "up",
                           "importpng",
                           "system_setting",
                           "update",
                           "save",
                           "stretch_around",
                           "senddfg",
                           "paste",
                           "stop",
                           "saveas",
                           "fixedip",
                           "DevNotMatch",
                           "send",
                           "hdd_usb",
                           "pause",
                           "test",
                           "delete",
                           "hardware_setting",
                           "full_screen",
                           "exit"};
    for (const char* name : names) {
        // Each name becomes a path under the :/images/ resource prefix.
        const QString path =
            QStringLiteral(":/images/") + QLatin1String(name) + QStringLiteral(".png");
        QTest::newRow(name) << path;
    }
}

void TestIcons::pngIcons()
{
    QFETCH(QString, path);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const QImage image(path);
    QVERIFY(!image.isNull());
    // Every icon must be exactly 48 by 48 and carry an alpha channel.
    QCOMPARE(image.size(), QSize(48, 48));
    QVERIFY(image.hasAlphaChannel());
    // Something is drawn, and not over the whole square.
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) > 128;
    // More than a tenth of the square, 230 of 2304 pixels, must be more than half opaque.
    QVERIFY2(opaque > 48 * 48 / 10, qPrintable(QString::number(opaque)));
    // At least one pixel must stay at or below half opacity.
    QVERIFY2(opaque < 48 * 48, qPrintable(QString::number(opaque)));
}

void TestIcons::icoFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("root") << QStringLiteral(":/logo.ico");
    QTest::newRow("images") << QStringLiteral(":/images/logo.ico");
}

void TestIcons::icoFiles()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray ico = file.readAll();
    // A 6-byte header plus one 16-byte directory entry make 22 bytes, so image data must follow
    // them.
    QVERIFY(ico.size() > 22);
    const char* d = ico.constData();
    // The reserved word is 0, type 1 marks an icon, and the count is one image.
    QCOMPARE(qFromLittleEndian<quint16>(d), quint16(0));
    QCOMPARE(qFromLittleEndian<quint16>(d + 2), quint16(1)); // icon
    QCOMPARE(qFromLittleEndian<quint16>(d + 4), quint16(1)); // one image
    // The directory entry's width and height bytes must both be 48.
    QCOMPARE(quint8(d[6]), quint8(48));
    QCOMPARE(quint8(d[7]), quint8(48));
    // In the entry, bytes 14 to 17 hold the image's byte size and bytes 18 to 21 hold its offset
    // in the file.
    const quint32 size = qFromLittleEndian<quint32>(d + 14);
    const quint32 offset = qFromLittleEndian<quint32>(d + 18);
    // The image must start right after the single directory entry.
    QCOMPARE(offset, quint32(22));
    // The file must end exactly where the image ends. The sum is taken in 64 bits so that a large
    // size cannot wrap.
    QCOMPARE(qint64(offset) + size, qint64(ico.size()));
    // The stored image is PNG data, and it must match logo.png pixel for pixel.
    const QImage image = QImage::fromData(ico.mid(int(offset)), "PNG");
    QCOMPARE(image.size(), QSize(48, 48));
    QCOMPARE(image, QImage(QStringLiteral(":/images/logo.png")));
}

KESTROVA_TEST_MAIN(TestIcons)

#include "tst_icons.moc"
