/*
 * Checks the KData attribute store and the KList rows it holds: which writes are refused, when
 * AttributeChanged and ListChanged fire, when the changed flag rises, how numbers become decimal
 * text, how lists are created and indexed, and how file paths and their MD5 checksums are kept as
 * rows of the "__FileList__" list. Each test builds its own KData or KList, usually clears the
 * flag with set_changed(false) just before the step it examines, and counts signals with
 * QSignalSpy. QtTest runs a slot once per row added by the _data slot of the same name, and QFETCH
 * reads that row.
 */
#include "kdata.h"
#include "klist.h"
#include "ktestmain.h"

#include <QSignalSpy>

using Ky::KData;
using Ky::KList;

class TestKData : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void setAttributeRefusesEmptyKey();
    void setAttributeEmitsOnChangeOrForce_data();
    void setAttributeEmitsOnChangeOrForce();
    void numbersAreDecimalText_data();
    void numbersAreDecimalText();
    void nameAndGuid();
    void getListCreatesAndOwns();
    void setListRefusesDuplicatesAndEmptyNames();
    void listChangesReachTheStore();
    void listSetIndex_data();
    void listSetIndex();
    void listSetItemAttributeBounds();
    void filePathLists();
    void singleFilePathKeepsChecksum();
};

// Both SetAttribute overloads, text and int, refuse an empty key: they return false, emit nothing
// and leave the cleared flag down, and the empty key reads back as a null string.
void TestKData::setAttributeRefusesEmptyKey()
{
    KData data;
    data.set_changed(false);
    QSignalSpy spy(&data, &KData::AttributeChanged);
    QVERIFY(!data.SetAttribute(QString(), QStringLiteral("x")));
    QVERIFY(!data.SetAttribute(QString(), 5));
    QCOMPARE(spy.count(), 0);
    QVERIFY(!data.changed());
    QVERIFY(data.GetAttribute(QString()).isNull());
}

void TestKData::setAttributeEmitsOnChangeOrForce_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("force");
    QTest::addColumn<int>("emitted");
    // The spy counts both writes: creating "k" emits once, and the unforced repeat of "a" adds
    // nothing, so 1.
    QTest::newRow("same value twice") << "a"
                                      << "a" << false << 1;
    // With force, the repeat of "a" emits again although the value is unchanged, giving 2.
    QTest::newRow("same value forced") << "a"
                                       << "a" << true << 2;
    QTest::newRow("different values") << "a"
                                      << "b" << false << 2;
    // A null first skips the first write; storing "" in a missing key still succeeds but counts as
    // no change, so nothing is emitted.
    QTest::newRow("empty on missing is no change") << QString() << "" << false << 0;
}

void TestKData::setAttributeEmitsOnChangeOrForce()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, force);
    QFETCH(int, emitted);
    KData data;
    QSignalSpy spy(&data, &KData::AttributeChanged);
    if (!first.isNull())
        QVERIFY(data.SetAttribute(QStringLiteral("k"), first));
    // Cleared after the first write, so the flag checked below shows only the second write, while
    // the spy has already counted both.
    data.set_changed(false);
    QVERIFY(data.SetAttribute(QStringLiteral("k"), second, force));
    QCOMPARE(spy.count(), emitted);
    // QString treats null and empty as equal, so the last row expects no change; the forced row
    // expects none either, because force brings a signal but not the flag.
    QCOMPARE(data.changed(), first != second);
    for (const auto& args : spy)
        QCOMPARE(args.at(0).toString(), QStringLiteral("k"));
}

// GetAttributeToInt reads the stored text in base 10 and yields 0 when that fails: "010" gives 10,
// while "0x10", "abc" and a missing key all give 0.
void TestKData::numbersAreDecimalText_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "42" << 42;
    QTest::newRow("negative") << "-7" << -7;
    QTest::newRow("leading zero is decimal") << "010" << 10;
    QTest::newRow("hex is not a number") << "0x10" << 0;
    QTest::newRow("text") << "abc" << 0;
    QTest::newRow("missing") << QString() << 0;
}

void TestKData::numbersAreDecimalText()
{
    QFETCH(QString, stored);
    QFETCH(int, value);
    KData data;
    if (!stored.isNull())
        data.SetAttribute(QStringLiteral("n"), stored);
    QCOMPARE(data.GetAttributeToInt(QStringLiteral("n")), value);
    // The int overload stores decimal text, so -123 reads back as "-123".
    data.SetAttribute(QStringLiteral("m"), -123);
    QCOMPARE(data.GetAttribute(QStringLiteral("m")), QStringLiteral("-123"));
}

// set_name keeps the name in the "__NAME__" attribute and raises the flag without emitting
// AttributeChanged, and the same name given again leaves the flag down; SetGuid emits, so the spy
// ends at 1.
void TestKData::nameAndGuid()
{
    KData data;
    QSignalSpy spy(&data, &KData::AttributeChanged);
    data.set_changed(false);
    data.set_name(QStringLiteral("Screen1"));
    QCOMPARE(data.name(), QStringLiteral("Screen1"));
    QCOMPARE(data.GetAttribute(QStringLiteral("__NAME__")), QStringLiteral("Screen1"));
    QVERIFY(data.changed());
    QCOMPARE(spy.count(), 0); // renaming is silent
    data.set_changed(false);
    data.set_name(QStringLiteral("Screen1"));
    QVERIFY(!data.changed());
    data.SetGuid(QStringLiteral("{abc}"));
    QCOMPARE(data.GetGuid(), QStringLiteral("{abc}"));
    QCOMPARE(spy.count(), 1);
}

// GetList creates a missing list on demand, named after its key, with index -1 and no rows, and
// marks the store changed; later calls return the same pointer, and an empty name returns null.
void TestKData::getListCreatesAndOwns()
{
    KData data;
    data.set_changed(false);
    QVERIFY(!data.HaveList(QStringLiteral("rows")));
    KList* list = data.GetList(QStringLiteral("rows"));
    QVERIFY(list);
    QCOMPARE(list->name(), QStringLiteral("rows"));
    QCOMPARE(list->index(), -1);
    QVERIFY(list->items().isEmpty());
    QVERIFY(data.changed());
    QVERIFY(data.HaveList(QStringLiteral("rows")));
    QCOMPARE(data.GetList(QStringLiteral("rows")), list);
    QVERIFY(!data.GetList(QString()));
}

void TestKData::setListRefusesDuplicatesAndEmptyNames()
{
    KData data;
    // Allocated on the heap and never deleted by the test, unlike the stack lists below, which the
    // store refuses.
    auto* first = new KList(QStringLiteral("a"));
    QVERIFY(data.SetList(QStringLiteral("a"), first));
    KList second(QStringLiteral("a"));
    QVERIFY(!data.SetList(QStringLiteral("a"), &second));
    KList third(QStringLiteral("b"));
    QVERIFY(!data.SetList(QString(), &third));
    QCOMPARE(data.GetList(QStringLiteral("a")), first);
}

// A list reached through the store passes on writes to its current row only: row 0 is written
// while the index is 1, so no ListChanged and no flag; the write to row 1 emits ListChanged(list
// name, row) and raises the flag.
void TestKData::listChangesReachTheStore()
{
    KData data;
    KList* list = data.GetList(QStringLiteral("rows"));
    list->AddItem();
    list->AddItem();
    list->set_index(1);
    data.set_changed(false);
    QSignalSpy spy(&data, &KData::ListChanged);
    QVERIFY(list->SetItemAttribute(0, QStringLiteral("k"), QStringLiteral("v")));
    QCOMPARE(spy.count(), 0); // row 0 is not the current row
    QVERIFY(!data.changed());
    QVERIFY(list->SetItemAttribute(1, QStringLiteral("k"), 3));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("rows"));
    QCOMPARE(spy.at(0).at(1).toInt(), 1);
    QVERIFY(data.changed());
    QCOMPARE(list->items().at(1)->value(QStringLiteral("k")), QStringLiteral("3"));
}

void TestKData::listSetIndex_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("expected");
    // set_index keeps the index in range: a value inside stays, a value past the end or below zero
    // becomes 0 while rows exist, and an empty list always gives -1.
    QTest::newRow("inside") << 3 << 2 << 2;
    QTest::newRow("past the end") << 3 << 7 << 0;
    QTest::newRow("negative") << 3 << -1 << 0;
    QTest::newRow("empty list") << 0 << 0 << -1;
    QTest::newRow("empty list, any value") << 0 << 5 << -1;
}

void TestKData::listSetIndex()
{
    QFETCH(int, rows);
    QFETCH(int, requested);
    QFETCH(int, expected);
    KList list(QStringLiteral("l"));
    for (int i = 0; i < rows; ++i)
        list.AddItem();
    QSignalSpy spy(&list, &KList::ListChanged);
    list.set_index(requested);
    QCOMPARE(list.index(), expected);
    list.set_index(requested); // unchanged value still announces itself
    // The second argument of each emission is the stored index, not the requested one: asking for
    // 7 on three rows reports 0.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(1).toInt(), expected);
}

// Only rows 0 to size-1 are writable: row 0 of an empty list is refused, -1 and 1 with one row are
// refused, and so is an empty key on a valid row.
void TestKData::listSetItemAttributeBounds()
{
    KList list(QStringLiteral("l"));
    QVERIFY(!list.SetItemAttribute(0, QStringLiteral("k"), QStringLiteral("v")));
    list.AddItem();
    QVERIFY(!list.SetItemAttribute(-1, QStringLiteral("k"), QStringLiteral("v")));
    QVERIFY(!list.SetItemAttribute(1, QStringLiteral("k"), QStringLiteral("v")));
    QVERIFY(!list.SetItemAttribute(0, QString(), QStringLiteral("v")));
    QVERIFY(list.SetItemAttribute(0, QStringLiteral("k"), QStringLiteral("v")));
    QCOMPARE(list.index(), -1); // AddItem does not move the index
}

// Paths of every key are rows of one "__FileList__" list, and each row takes the checksum at its
// position. The "Other" row is row 0, Img's paths become rows 1 and 2, "m1" goes to /a.png, and
// /b.png, having no checksum at its position, gets no MD5 entry.
void TestKData::filePathLists()
{
    KData data;
    data.SetFilePath(QStringLiteral("Other"), QStringLiteral("/o.png"), QStringLiteral("m0"));
    data.set_changed(false);
    data.SetFilePath(QStringLiteral("Img"), {QStringLiteral("/a.png"), QStringLiteral("/b.png")},
                     {QStringLiteral("m1")});
    QVERIFY(data.changed());
    QCOMPARE(data.GetFilePath(QStringLiteral("Img")),
             QStringList({QStringLiteral("/a.png"), QStringLiteral("/b.png")}));
    QCOMPARE(data.GetFirstFile(QStringLiteral("Img")), QStringLiteral("/a.png"));
    KList* list = data.GetList(QStringLiteral("__FileList__"));
    QCOMPARE(list->items().size(), 3);
    QCOMPARE(list->items().at(1)->value(QStringLiteral("MD5")), QStringLiteral("m1"));
    QVERIFY(!list->items().at(2)->contains(QStringLiteral("MD5")));

    // Replacing keeps other keys' rows.
    data.SetFilePath(QStringLiteral("Img"), QStringList{QStringLiteral("/c.png")}, QStringList());
    QCOMPARE(data.GetFilePath(QStringLiteral("Img")), QStringList({QStringLiteral("/c.png")}));
    QCOMPARE(data.GetFirstFile(QStringLiteral("Other")), QStringLiteral("/o.png"));
    QVERIFY(data.GetFirstFile(QStringLiteral("None")).isNull());
}

// The single-path overload keeps one row per key: an empty checksum replaces only FileName and
// keeps the earlier MD5, while a nonempty one overwrites it.
void TestKData::singleFilePathKeepsChecksum()
{
    KData data;
    data.SetFilePath(QStringLiteral("Img"), QStringLiteral("/a.png"), QStringLiteral("sum"));
    data.SetFilePath(QStringLiteral("Img"), QStringLiteral("/b.png"), QString());
    KList* list = data.GetList(QStringLiteral("__FileList__"));
    QCOMPARE(list->items().size(), 1);
    QCOMPARE(list->items().at(0)->value(QStringLiteral("FileName")), QStringLiteral("/b.png"));
    QCOMPARE(list->items().at(0)->value(QStringLiteral("MD5")), QStringLiteral("sum"));
    data.SetFilePath(QStringLiteral("Img"), QStringLiteral("/c.png"), QStringLiteral("new"));
    QCOMPARE(list->items().at(0)->value(QStringLiteral("MD5")), QStringLiteral("new"));
}

KESTROVA_TEST_MAIN(TestKData)
#include "tst_kdata.moc"
