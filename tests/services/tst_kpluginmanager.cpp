/*
 * Tests KPluginManager with fixture plug-in libraries copied into a fresh executable directory for
 * each case. The KESTROVA_FIXTURE_A/B/C variables set each fixture's type, level and flags. An
 * optional PluginConfig.xml, in the data root or beside the executable, sets Priority, Index and
 * Default per type. The cases check which files load and the record kept for each one. They check
 * the order, lowest priority first, then lowest index, then file name, and the per-level lists.
 * They also check lookups by type and node, and that quitting and destruction reach every plug-in
 * in sorted order. The manager is one shared instance, so BinDir destroys it and clears all
 * fixture settings at the end of every case.
 */
#include "icontrollerplugin.h"
#include "inodeclient.h"
#include "inodeplugin.h"
#include "kappconfig.h"
#include "knode.h"
#include "kpluginmanager.h"
#include "ktestmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

using namespace Ky;

namespace {

// The fixture libraries' build directory, fixed at compile time by a macro.
const QString kFixtures = QStringLiteral(KESTROVA_FIXTURE_DIR);

// For example, id "a" gives <fixtures>/libfixture_a followed by the exact suffix KPluginManager
// loads.
QString FixturePath(const QString& id)
{
    return kFixtures + QStringLiteral("/libfixture_") + id + KPluginManager::PluginSuffix();
}

// Names in list order, so a single QCOMPARE checks both membership and sorting.
QStringList Names(const QList<INodePlugin*>& plugins)
{
    QStringList names;
    for (INodePlugin* plugin : plugins)
        names << plugin->name();
    return names;
}

// A fresh executable directory for one case: "<dir>/plugins" holds the libraries the case
// puts there, KESTROVA_BIN_DIR points at it. Ends the manager and the fixtures' settings.
class BinDir
{
public:
    // Passing false leaves out the plugins subdirectory, for the case where the manager must find
    // none.
    BinDir(bool withPluginsDir = true)
    {
        if (withPluginsDir)
            QDir(m_dir.path()).mkpath(QStringLiteral("plugins"));
        qputenv("KESTROVA_BIN_DIR", m_dir.path().toLocal8Bit());
    }
    // Members are destroyed after this body, so the manager ends while the copied libraries in the
    // temporary directory still exist. The data-root configuration and the two properties that
    // fixtures append their names to are then cleared, so the next case starts clean.
    ~BinDir()
    {
        KPluginManager::Destroy();
        for (const char* id : {"A", "B", "C"})
            qunsetenv(QByteArray(QByteArray("KESTROVA_FIXTURE_") + id).constData());
        QFile::remove(KAppConfig::AppDir() + QStringLiteral("PluginConfig.xml"));
        qunsetenv("KESTROVA_BIN_DIR");
        qApp->setProperty("fixtureQuit", QVariant());
        qApp->setProperty("fixtureDeleted", QVariant());
    }

    // Copies fixture `id` into the plug-ins directory as `name`.
    void Add(const QString& id, const QString& name) const
    {
        // QVERIFY inside a void helper returns only from the helper. A failed copy marks the test
        // failed, but the caller carries on.
        QVERIFY(QFile::copy(FixturePath(id), Plugins() + name));
    }
    // The usual set: a, b and c under their ordinary names, configured by `settings`
    // ("type level override panel" each).
    void AddAll(const QString& a, const QString& b, const QString& c) const
    {
        // Every case sets these variables before calling instance(). A setting such as "Fixture_b
        // 3 1" gives the type first, then the level, then further flags.
        const QString suffix = KPluginManager::PluginSuffix();
        qputenv("KESTROVA_FIXTURE_A", a.toLocal8Bit());
        qputenv("KESTROVA_FIXTURE_B", b.toLocal8Bit());
        qputenv("KESTROVA_FIXTURE_C", c.toLocal8Bit());
        Add(QStringLiteral("a"), QStringLiteral("libfixture_a") + suffix);
        Add(QStringLiteral("b"), QStringLiteral("libfixture_b") + suffix);
        Add(QStringLiteral("c"), QStringLiteral("libfixture_c") + suffix);
    }
    // The plug-in configuration beside the executable.
    void Configure(const QByteArray& xml) const
    {
        // This is the lower-precedence copy; the data-root file wins when both exist.
        QFile file(Path() + QStringLiteral("PluginConfig.xml"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(xml);
    }
    void Write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(Plugins() + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Ends with a slash so file names can be appended directly.
    QString Path() const { return m_dir.path() + QLatin1Char('/'); }
    QString Plugins() const { return Path() + QStringLiteral("plugins/"); }

private:
    QTemporaryDir m_dir;
};

// Used for the data-root configuration, which BinDir's destructor removes again.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestKPluginManager : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loadsOnlyLibrariesWithTheExactSuffix();
    void recordsOfLoadedPlugins();
    void missingPluginsDirectoryLoadsNothing();
    void sameTypeResolution_data();
    void sameTypeResolution();
    void configuration_data();
    void configuration();
    void levelLists();
    void lookups();
    void destroyQuitsEveryPluginInOrder();
};

void TestKPluginManager::loadsOnlyLibrariesWithTheExactSuffix()
{
    BinDir bin;
    const QString suffix = KPluginManager::PluginSuffix();
    bin.Add(QStringLiteral("a"), QStringLiteral("libfixture_a") + suffix);
    // Matching is case-sensitive, so the upper-case suffix is skipped.
    bin.Add(QStringLiteral("b"), QStringLiteral("libfixture_b") + suffix.toUpper());
    // A trailing version number means the name no longer ends with the suffix, so this file is
    // skipped too.
    bin.Add(QStringLiteral("c"), QStringLiteral("libfixture_c") + suffix + QStringLiteral(".1"));
    // A real library that lacks the node plug-in interface; it is refused with a warning naming
    // what it is not.
    bin.Add(QStringLiteral("other"), QStringLiteral("libother") + suffix);
    // Bytes that are not a library make the loader fail.
    bin.Write(QStringLiteral("libbroken") + suffix, "not a library\n");
    // A directory that carries the suffix must be ignored and get no record.
    QVERIFY(QDir(bin.Plugins()).mkdir(QStringLiteral("libdir") + suffix));

    // Each refusal is logged with the file's path.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Lode \\[.*/libbroken%1\\], Error\\[")
                                                .arg(QRegularExpression::escape(suffix))));
    // Expected warnings must be declared before instance(), because loading happens there.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("libother.*neither")));
    KPluginManager* manager = KPluginManager::instance();

    // Only a passes every check.
    QCOMPARE(Names(manager->AllPlugins()), QStringList{QStringLiteral("a")});
    // The loaded plug-in is not a controller, so the controller list is empty.
    QVERIFY(manager->GetControllerPlugin().isEmpty());
    // One record per file with the exact suffix, in name order; loading went on after the
    // broken one.
    const QList<KPluginRecord>& records = manager->Records();
    QStringList seen;
    for (const KPluginRecord& record : records)
        seen << QFileInfo(record.path).fileName() + QLatin1Char(' ') +
                    KPluginRecord::StateName(record.state);
    // Only three records exist: the upper-case, versioned and directory entries get none.
    // "libbroken" sorts before "libfixture_a".
    QCOMPARE(seen,
             (QStringList{"libbroken" + suffix + " refused", "libfixture_a" + suffix + " loaded",
                          "libother" + suffix + " refused"}));
    QCOMPARE(records.at(0).path, bin.Plugins() + QStringLiteral("libbroken") + suffix);
    // The reason carries the loader's own message after an 18-character prefix, so a length above
    // 20 means some text follows it.
    QVERIFY2(records.at(0).reason.startsWith(QStringLiteral("cannot be loaded: ")) &&
                 records.at(0).reason.size() > 20,
             qPrintable(records.at(0).reason));
    QVERIFY2(records.at(2).reason.contains(QStringLiteral(KY_NODE_PLUGIN_IID)),
             qPrintable(records.at(2).reason));
    QVERIFY(records.at(1).reason.isEmpty());
    // Refused records hold no plug-in pointer.
    QVERIFY(!records.at(0).plugin && !records.at(2).plugin);
}

void TestKPluginManager::recordsOfLoadedPlugins()
{
    BinDir bin;
    bin.AddAll(QStringLiteral("Fixture_a 2"), QStringLiteral("Fixture_b 3"),
               QStringLiteral("Fixture_c 4"));
    // Only b is configured, so its record must carry these three values.
    bin.Configure("<P><Fixture_b Priority=\"-3\" Index=\"2\" Default=\"1\"/></P>");
    KPluginManager* manager = KPluginManager::instance();

    INodePlugin* b = manager->GetPlugin(QStringLiteral("Fixture_b"));
    QVERIFY(b);
    const KPluginRecord* record = manager->RecordOf(b);
    QVERIFY(record);
    QCOMPARE(record->plugin, b);
    QCOMPARE(record->state, KPluginRecord::Loaded);
    QCOMPARE(record->path,
             bin.Plugins() + QStringLiteral("libfixture_b") + KPluginManager::PluginSuffix());
    // The type comes from the fixture setting, while the name comes from the plug-in itself.
    QCOMPARE(record->type, QStringLiteral("Fixture_b"));
    QCOMPARE(record->name, QStringLiteral("b"));
    // Level 3 in b's setting is expected as LEVEL_AREA.
    QCOMPARE(record->level, LEVEL_AREA);
    QCOMPARE(record->controller, false);
    // Priority, Index and Default, in that order, as read from the configuration.
    QCOMPARE((QList<int>{record->priority, record->index, record->defaultFlag}),
             (QList<int>{-3, 2, 1}));
    // A null plug-in has no record.
    QVERIFY(!manager->RecordOf(nullptr));
    // One record per library copied in.
    QCOMPARE(manager->Records().size(), 3);
}

void TestKPluginManager::missingPluginsDirectoryLoadsNothing()
{
    BinDir bin(false);
    // Without a plugins directory the manager warns, then has no plug-ins, no records and no
    // content list.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                           "^can't enter plugins dir!NO plugin Load!")));
    KPluginManager* manager = KPluginManager::instance();
    QVERIFY(manager->AllPlugins().isEmpty());
    QVERIFY(manager->GetContentPlugin().isEmpty());
    QVERIFY(manager->Records().isEmpty());
    QVERIFY(!manager->HavePlugin(QStringLiteral("Fixture_a")));
}

void TestKPluginManager::sameTypeResolution_data()
{
    // The configuration names types, so plug-ins that declare the same type get the same
    // priority; the first file by name wins, however the directory lists them.
    QTest::addColumn<QStringList>("copyOrder"); // fixtures in the order they are copied in
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QStringList>("order");

    // Without a configuration all three share priority 0, so the file names give a, b, c whatever
    // order the copies were made in.
    QTest::newRow("no configuration")
        << QStringList{"c", "b", "a"} << QByteArray() << QStringList{"a", "b", "c"};
    // All three plug-ins share the configured type, so they share priority 5 and again fall back
    // to file-name order.
    QTest::newRow("configured type")
        << QStringList{"b", "c", "a"} << QByteArray("<P><KY_Same_Plugin Priority=\"5\"/></P>")
        << QStringList{"a", "b", "c"};
    // Only b declares KY_Other at -1, which puts it ahead of a and c at 5; a and c keep file-name
    // order.
    QTest::newRow("another type before them")
        << QStringList{"a", "b", "c"}
        << QByteArray("<P><KY_Same_Plugin Priority=\"5\"/><KY_Other Priority=\"-1\"/></P>")
        << QStringList{"b", "a", "c"};
}

void TestKPluginManager::sameTypeResolution()
{
    QFETCH(QStringList, copyOrder);
    QFETCH(QByteArray, config);
    QFETCH(QStringList, order);

    BinDir bin;
    // b declares another type in the last row only.
    const bool other = config.contains("KY_Other");
    qputenv("KESTROVA_FIXTURE_A", "KY_Same_Plugin 4");
    qputenv("KESTROVA_FIXTURE_B", other ? "KY_Other 4" : "KY_Same_Plugin 4");
    qputenv("KESTROVA_FIXTURE_C", "KY_Same_Plugin 4");
    // The copy order changes from row to row, which shows that the sorting does not follow the
    // directory listing.
    for (const QString& id : copyOrder)
        bin.Add(id, QStringLiteral("libfixture_") + id + KPluginManager::PluginSuffix());
    if (!config.isEmpty())
        bin.Configure(config);
    KPluginManager* manager = KPluginManager::instance();

    QCOMPARE(Names(manager->AllPlugins()), order);
    // Among plug-ins of the same type, the lookup gives the first in name order, which is a in
    // every row.
    INodePlugin* found = manager->GetPlugin(QStringLiteral("KY_Same_Plugin"));
    QVERIFY(found);
    QCOMPARE(found->name(), QStringLiteral("a"));
    // Level 4 in every setting puts all three in the content list, in the same order as the full
    // list.
    QCOMPARE(Names(manager->GetContentPlugin()), order);
}

void TestKPluginManager::configuration_data()
{
    QTest::addColumn<QByteArray>("appConfig"); // in the data root; empty: no file
    QTest::addColumn<QByteArray>("binConfig"); // beside the executable
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QList<int>>("valuesOfA"); // Priority, Index, Default

    // Without a file every plug-in has 0, 0, 0 and they keep the order of their file names.
    QTest::newRow("no file") << QByteArray() << QByteArray() << QStringList{"a", "b", "c"}
                             << QList<int>{0, 0, 0};
    // Elements are found at any depth under any root. a gets -2, 4, 1 and b gets -2, 1, so b with
    // index 1 comes before a with index 4, and c at 0 comes last.
    QTest::newRow("nested elements")
        << QByteArray("<?xml version=\"1.0\"?>\n<Whatever><Group><Deeper>"
                      "<Fixture_a Priority=\"-2\" Index=\"4\" Default=\"1\"/>"
                      "</Deeper></Group><Fixture_b Priority=\"-2\" Index=\"1\"/></Whatever>")
        << QByteArray() << QStringList{"b", "a", "c"} << QList<int>{-2, 4, 1};
    // a and b tie at priority 1 and are ordered by index, -10 before -9. c has priority 0, so it
    // comes first despite index 50.
    QTest::newRow("priority before index")
        << QByteArray("<P><Fixture_a Priority=\"1\" Index=\"-9\"/><Fixture_b Priority=\"1\" "
                      "Index=\"-10\"/><Fixture_c Index=\"50\"/></P>")
        << QByteArray() << QStringList{"c", "b", "a"} << QList<int>{1, -9, 0};
    // "x1" and "0x10" do not parse as decimal, so a keeps 0, 0, 0. b at -1 moves to the front, and
    // the Unknown element matches no plug-in.
    QTest::newRow("malformed and missing values read as 0")
        << QByteArray("<Plugins><Fixture_a Priority=\"x1\" Index=\"0x10\"/>"
                      "<Fixture_b Priority=\"-1\"/><Unknown Priority=\"-9\"/></Plugins>")
        << QByteArray() << QStringList{"b", "a", "c"} << QList<int>{0, 0, 0};
    // a at 7 sorts after b and c at 0.
    QTest::newRow("beside the executable")
        << QByteArray() << QByteArray("<P><Fixture_a Priority=\"7\"/></P>")
        << QStringList{"b", "c", "a"} << QList<int>{7, 0, 0};
    // Only the data-root file counts when both exist. c's -7 has no effect, and a at 1 goes last
    // with index -1.
    QTest::newRow("data root wins over the executable's copy")
        << QByteArray("<P><Fixture_a Priority=\"1\" Index=\"-1\"/></P>")
        << QByteArray("<P><Fixture_c Priority=\"-7\"/></P>") << QStringList{"b", "c", "a"}
        << QList<int>{1, -1, 0};
    // An element read before the XML breaks still applies.
    QTest::newRow("not XML after a good element")
        << QByteArray("<P><Fixture_a Priority=\"9\"/><<<") << QByteArray()
        << QStringList{"b", "c", "a"} << QList<int>{9, 0, 0};
}

void TestKPluginManager::configuration()
{
    QFETCH(QByteArray, appConfig);
    QFETCH(QByteArray, binConfig);
    QFETCH(QStringList, order);
    QFETCH(QList<int>, valuesOfA);

    BinDir bin;
    bin.AddAll(QStringLiteral("Fixture_a 4"), QStringLiteral("Fixture_b 4"),
               QStringLiteral("Fixture_c 4"));
    // Written into the real data root; BinDir's destructor removes it again.
    if (!appConfig.isEmpty())
        WriteFile(KAppConfig::AppDir() + QStringLiteral("PluginConfig.xml"), appConfig);
    if (!binConfig.isEmpty())
        bin.Configure(binConfig);

    KPluginManager* manager = KPluginManager::instance();
    QCOMPARE(Names(manager->AllPlugins()), order);
    INodePlugin* a = manager->GetPlugin(QStringLiteral("Fixture_a"));
    QVERIFY(a);
    const KPluginRecord* record = manager->RecordOf(a);
    QVERIFY(record);
    QCOMPARE((QList<int>{record->priority, record->index, record->defaultFlag}), valuesOfA);
}

void TestKPluginManager::levelLists()
{
    BinDir bin;
    // a: program; b: area with its own creation flow; c: content with its own flow,
    // sorted before b.
    bin.AddAll(QStringLiteral("Fixture_a 2"), QStringLiteral("Fixture_b 3 1"),
               QStringLiteral("Fixture_c 4 1"));
    bin.Configure("<P><Fixture_a Priority=\"9\"/><Fixture_b Priority=\"5\"/>"
                  "<Fixture_c Priority=\"1\"/></P>");
    KPluginManager* manager = KPluginManager::instance();

    // Priorities 9, 5 and 1 sort c, b, a.
    QCOMPARE(Names(manager->AllPlugins()), (QStringList{"c", "b", "a"}));
    QCOMPARE(Names(manager->GetScenePlugin()), QStringList{"a"});
    // Only b has the area level, and the frame list returns it.
    QCOMPARE(Names(manager->GetFramePlugin()), QStringList{"b"});
    QCOMPARE(Names(manager->GetContentPlugin()), QStringList{"c"});
    // Only plug-ins with their own creation flow appear, in the sorted order.
    QCOMPARE(Names(manager->GetOverrideNewFilePlugin()), (QStringList{"c", "b"}));
    QVERIFY(manager->GetControllerPlugin().isEmpty());
    // Asking for a controller by type gives null when the type is not a controller.
    QVERIFY(!manager->GetControllerPlugin(QStringLiteral("Fixture_a")));
}

void TestKPluginManager::lookups()
{
    BinDir bin;
    // Only b has an editing panel.
    bin.AddAll(QStringLiteral("Fixture_a 4"), QStringLiteral("Fixture_b 4 0 1"),
               QStringLiteral("Fixture_c 4"));
    KPluginManager* manager = KPluginManager::instance();

    // An empty type finds nothing.
    QVERIFY(!manager->GetPlugin(QString()));
    QVERIFY(!manager->GetPlugin(QStringLiteral("fixture_a"))); // type names are exact
    QVERIFY(manager->HavePlugin(QStringLiteral("Fixture_a")));
    // Create and GetIcon for an unknown type both give null results.
    QVERIFY(!manager->Create(QStringLiteral("Missing")));
    QVERIFY(manager->GetIcon(QStringLiteral("Missing")).isNull());

    // The test owns the created nodes and deletes them when the scope ends.
    std::unique_ptr<KNode> a(manager->Create(QStringLiteral("Fixture_a")));
    std::unique_ptr<KNode> b(manager->Create(QStringLiteral("Fixture_b")));
    QVERIFY(a && b);
    QCOMPARE(a->Type(), QStringLiteral("Fixture_a"));

    QVERIFY(!manager->GetClient(nullptr));
    // a has a type but no panel, so no client is made.
    QVERIFY(!manager->GetClient(a.get())); // the kind has no panel
    KNode plain;                           // no kind at all: the node has no type
    QVERIFY(!manager->GetClient(&plain));
    INodeClient* client = manager->GetClient(b.get());
    QVERIFY(client);
    // The panel widget carries the node's address in its "node" property, which shows the client
    // was made for this very node.
    QCOMPARE(client->ClientWidget()->property("node").value<quintptr>(), quintptr(b.get()));

    // b has a panel but no area or frame renderer.
    QVERIFY(!manager->GetAreaRender(b.get()));
    QVERIFY(!manager->GetFrameRender(b.get()));
    QVERIFY(!manager->GetAreaRender(nullptr));

    // Support depends on both the type and the model string: a accepts "Q743" but not other
    // strings, and an unknown type accepts none.
    QVERIFY(manager->SuportController(QStringLiteral("Fixture_a"), QStringLiteral("Q743")));
    QVERIFY(!manager->SuportController(QStringLiteral("Fixture_a"), QStringLiteral("Unsupported")));
    QVERIFY(!manager->SuportController(QStringLiteral("Missing"), QStringLiteral("Q743")));

    // A node outside any screen gets the answers of an unrestricted controller.
    QCOMPARE(manager->SuportAlphaBlend(a.get()), true);
    QCOMPARE(manager->SuportAudio(a.get()), true);
    QCOMPARE(manager->NeedTranscoding(a.get()), false);
    // A null node gets the same unrestricted answers as a node outside any screen.
    QCOMPARE(manager->NeedTranscoding(nullptr), false);
    QCOMPARE(manager->SuportAudio(nullptr), true);
}

void TestKPluginManager::destroyQuitsEveryPluginInOrder()
{
    BinDir bin;
    // The levels differ, but only the configured priorities decide the order checked below.
    bin.AddAll(QStringLiteral("Fixture_a 4"), QStringLiteral("Fixture_b 3"),
               QStringLiteral("Fixture_c 2"));
    // a at 2, c at 1 and unconfigured b at 0 give the order b, c, a.
    bin.Configure("<P><Fixture_a Priority=\"2\"/><Fixture_c Priority=\"1\"/></P>");
    // Each fixture appends its name to fixtureQuit when told to quit, so the list shows the order
    // of the calls.
    KPluginManager::instance()->AppQuit();
    QCOMPARE(qApp->property("fixtureQuit").toStringList(), (QStringList{"b", "c", "a"}));

    // Cleared so that the quit and delete calls made by Destroy are seen on their own.
    qApp->setProperty("fixtureQuit", QVariant());
    qApp->setProperty("fixtureDeleted", QVariant());
    KPluginManager::Destroy();
    // Destroy quits every plug-in once more and then deletes each one, both in the sorted order.
    QCOMPARE(qApp->property("fixtureQuit").toStringList(), (QStringList{"b", "c", "a"}));
    QCOMPARE(qApp->property("fixtureDeleted").toStringList(), (QStringList{"b", "c", "a"}));
    KPluginManager::Destroy(); // a second call has nothing to do

    // A new manager loads the plug-ins and the configuration again, with fresh plug-in objects.
    bin.Configure("<P><Fixture_a Priority=\"-5\"/><Fixture_c Priority=\"1\"/></P>");
    KPluginManager* manager = KPluginManager::instance();
    // a at -5 now comes first, which shows the second manager read the new configuration instead
    // of reusing the old order.
    QCOMPARE(Names(manager->AllPlugins()), (QStringList{"a", "b", "c"}));
}

KESTROVA_TEST_MAIN(TestKPluginManager)
#include "tst_kpluginmanager.moc"
