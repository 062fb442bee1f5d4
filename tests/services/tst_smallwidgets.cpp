/*
 * Checks several small helpers: the IsValidIP classifier, the CalculationFileMd5 thread for one
 * file and for a list, the IpAddressWidget's text round trip, typing and read-only mode, and the
 * KTicker's scrolling and timed clearing. The MD5 worker is a thread. Each of its tests sets a
 * file name or list, starts the thread, waits up to five seconds and reads the results from a
 * signal spy. The widget tests show the widget and wait until it is exposed before simulating keys
 * or grabbing pixels.
 */
#include "calculationfilemd5.h"
#include "ipaddresswidget.h"
#include "isvalidip.h"
#include "ktestmain.h"
#include "kticker.h"

#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace Ky;

class TestSmallWidgets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void isValidIp_data();
    void isValidIp();
    void md5Single();
    void md5List();
    void ipWidgetRoundTrip_data();
    void ipWidgetRoundTrip();
    void ipWidgetTyping();
    void tickerScrollsOnlyWhenTooWide();
    void tickerShowTimeClears();
};

void TestSmallWidgets::isValidIp_data()
{
    QTest::addColumn<QString>("text");
    // The rows expect 0 for four dotted numbers up to 255 and 1 for dotted text that is no such
    // address. They expect 2 for text with no dot, an empty part at either end, or a number above
    // 255.
    QTest::addColumn<int>("result");
    QTest::newRow("address") << "10.0.0.1" << 0;
    QTest::newRow("part above 255") << "300.1.1.1" << 2;
    QTest::newRow("host name") << "ab.cd" << 1;
    QTest::newRow("leading dot") << ".cd" << 2;
    QTest::newRow("trailing dot") << "ab." << 2;
    QTest::newRow("three numbers") << "1.2.3" << 1;
    // Characters after the fourth number do not count against the address.
    QTest::newRow("trailing text ignored") << "1.2.3.4xyz" << 0;
    QTest::newRow("empty") << "" << 2;
    QTest::newRow("no dot") << "localhost" << 2;
}

void TestSmallWidgets::isValidIp()
{
    QFETCH(QString, text);
    QFETCH(int, result);
    QCOMPARE(IsValidIP(text), result);
}

void TestSmallWidgets::md5Single()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("abc.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("abc");
    file.close();
    CalculationFileMd5 worker;
    QSignalSpy spy(&worker, &CalculationFileMd5::CalculationFileFinished);
    worker.SetCalculationFileName(path);
    worker.start();
    QVERIFY(worker.wait(5000));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), path);
    // The MD5 of the three bytes abc. The signal carries the path first, then the hex digest.
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));

    // The same worker is reused, this time with a name that does not exist.
    worker.SetCalculationFileName(dir.filePath(QStringLiteral("missing")));
    worker.start();
    QVERIFY(worker.wait(5000));
    QCOMPARE(spy.count(), 1); // a missing file reports nothing
}

void TestSmallWidgets::md5List()
{
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty"));
    QFile file(empty);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    CalculationFileMd5 worker;
    QSignalSpy spy(&worker, &CalculationFileMd5::CalculationFileListFinished);
    // An empty list still runs the thread, but nothing is emitted.
    worker.SetCalculationFileNames({});
    worker.start();
    QVERIFY(worker.wait(5000));
    QCOMPARE(spy.count(), 0);
    worker.SetCalculationFileNames({empty, dir.filePath(QStringLiteral("missing"))});
    worker.start();
    QVERIFY(worker.wait(5000));
    QCOMPARE(spy.count(), 1);
    // One digest per input, in order: the empty file gives the MD5 of no bytes and the missing
    // file an empty string, and the signal fires once.
    QCOMPARE(spy.at(0).at(0).toStringList(),
             QStringList({QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"), QString()}));
}

void TestSmallWidgets::ipWidgetRoundTrip_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::newRow("address") << "192.168.10.254"
                             << "192.168.10.254";
    // Text that is not an IPv4 address leaves all four parts at zero.
    QTest::newRow("not an address") << "hello"
                                    << "0.0.0.0";
    QTest::newRow("ipv6 is not ours") << "::1"
                                      << "0.0.0.0";
}

void TestSmallWidgets::ipWidgetRoundTrip()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    IpAddressWidget widget;
    widget.setText(input);
    QCOMPARE(widget.text(), output);
    QCOMPARE(widget.GetIpAddressString(), output);
    widget.SetSeparator(QStringLiteral("-"));
    QCOMPARE(widget.text(), QString(output).replace(QLatin1Char('.'), QLatin1Char('-')));
}

void TestSmallWidgets::ipWidgetTyping()
{
    IpAddressWidget widget;
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    // The widget is built from four spin boxes, one per part, which the test reads in this order.
    const QList<QSpinBox*> fields = widget.findChildren<QSpinBox*>();
    QCOMPARE(fields.size(), 4);
    fields[0]->setFocus();
    QTest::keyClicks(fields[0], QStringLiteral("19"));
    QCOMPARE(fields[0]->value(), 19);
    QVERIFY(fields[0]->hasFocus()); // 19: a further digit could still fit
    // The third digit fills the part, and focus moves on to the next field by itself.
    QTest::keyClicks(fields[0], QStringLiteral("2"));
    QCOMPARE(fields[0]->value(), 192);
    Ky::Test::SaveScreenshot(&widget, QStringLiteral("ip_address_widget"));
    QVERIFY(fields[1]->hasFocus());
    // The dot after 1 also moves focus on, leaving 1 in the second field.
    QTest::keyClicks(fields[1], QStringLiteral("1."));
    QVERIFY(fields[2]->hasFocus());
    QTest::keyClicks(fields[2], QStringLiteral("5"));
    // The untouched fourth field reads 0.
    QCOMPARE(widget.text(), QStringLiteral("192.1.5.0"));

    QSignalSpy finished(&widget, &IpAddressWidget::editingFinished);
    fields[3]->setFocus();
    QTest::keyClick(fields[3], Qt::Key_Return);
    QVERIFY(finished.count() >= 1);
    widget.setReadOnly(true);
    // Read-only mode reaches the spin boxes; the third one stands for all of them.
    QVERIFY(fields[2]->isReadOnly());
}

void TestSmallWidgets::tickerScrollsOnlyWhenTooWide()
{
    KTicker ticker;
    // At 2000 pixels wide the text fits, so it stands still.
    ticker.resize(2000, 20);
    ticker.setText(QStringLiteral("Sending to Q741-0001 ... done"));
    ticker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ticker));
    QVERIFY(!ticker.isScrolling());
    QVERIFY(ticker.sizeHint().width() > 100); // one line, the whole text
    {
        // A text that fits is drawn once: nothing right of its own width.
        const QImage shot = ticker.grab().toImage();
        // The top-right pixel serves as the background colour, since the text should not reach it.
        const QColor background = shot.pixelColor(shot.width() - 1, 0);
        // The scan starts 4 pixels past the width hint and covers the full height.
        for (int x = ticker.sizeHint().width() + 4; x < shot.width(); ++x)
            for (int y = 0; y < shot.height(); ++y)
                QCOMPARE(shot.pixelColor(x, y), background);
        Ky::Test::SaveScreenshot(shot, QStringLiteral("ticker_fits"));
    }
    // At 20 pixels the text is too wide: scrolling starts at once, and the offset grows over time.
    ticker.resize(20, 20);
    QVERIFY(ticker.isScrolling());
    QTRY_VERIFY(ticker.offset() > 0);
    ticker.resize(2000, 20);
    QVERIFY(!ticker.isScrolling());
    // Widening again stops the scrolling and resets the offset to 0.
    QCOMPARE(ticker.offset(), 0);
    ticker.resize(20, 20);
    // Hiding stops the scrolling even though the widget is still too narrow.
    ticker.hide();
    QVERIFY(!ticker.isScrolling());
}

void TestSmallWidgets::tickerShowTimeClears()
{
    KTicker ticker;
    ticker.setText(QStringLiteral("Saved"));
    // -1 is the value before any show time is set.
    QCOMPARE(ticker.show_time(), -1);
    ticker.set_show_time(20);
    QCOMPARE(ticker.show_time(), 20);
    // Once a show time of 20 is set and runs out, the text is replaced by seven spaces rather than
    // emptied.
    QTRY_COMPARE(ticker.text(), QStringLiteral("       "));
}

KESTROVA_TEST_MAIN(TestSmallWidgets)
#include "tst_smallwidgets.moc"
