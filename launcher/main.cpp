#include "kappconfig.h"
#include "klog.h"
#include "kprompt.h"
#include "ktranslation.h"
#include "ktreewidget.h"
#include "kworkbench.h"
#include "launcherlogging.h"
#include "localmessage.h"
#include "singleapplication.h"
#include "startmessage.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLocale>

#include <cstdio>
#include <cstdlib>

namespace {

// How long a start keeps trying to reach a running instance that does not answer at once:
// on a loaded machine, or while that instance is still starting, it may take a few seconds.
constexpr int kHandOverPatience = 10000;

// Tests and side-by-side runs give their own key, so they never meet a running program.
QString InstanceKey()
{
    const QString overridden = qEnvironmentVariable("KESTROVA_INSTANCE_KEY");
    return overridden.isEmpty() ? QStringLiteral("Kestrova") : overridden;
}

// Only asks for text: needs no display, so it answers on a machine without one.
bool AsksForTextOnly(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "-h" || arg == "--help" || arg == "--help-all" || arg == "-v" ||
            arg == "--version" || arg == "-?")
            return true;
    }
    return false;
}

struct StartOptions
{
    QStringList files; // projects to open
    bool play = false; // start playback once they are open
};

// --help and --version print and end the process with 0; an unknown option ends it with 2.
// Neither starts a window nor reaches a running instance. The toolkit's own options (such as
// -platform) are taken by the application object before this sees the command line.
StartOptions ParseCommandLine()
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "main", "Kestrova: projects, preview and maintenance for LED display signs."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption play(
        QStringLiteral("play"),
        QCoreApplication::translate("main", "Play the first program once the projects are open."));
    parser.addOption(play);
    parser.addPositionalArgument(QStringLiteral("projects"),
                                 QCoreApplication::translate("main", "Projects to open."),
                                 QStringLiteral("[projects...]"));
    if (!parser.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "%s: %s\n%s\n", qPrintable(QCoreApplication::applicationName()),
                     qPrintable(parser.errorText()),
                     qPrintable(QCoreApplication::translate("main", "Try '%1 --help'.")
                                    .arg(QCoreApplication::applicationName())));
        std::exit(2);
    }
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")))
        parser.showHelp(0);
    return {parser.positionalArguments(), parser.isSet(play)};
}

} // namespace

int main(int argc, char* argv[])
{
    // First of all, so that messages of the start-up reach "log.txt" once it opens.
    Ky::InstallLogHandler();
    QCoreApplication::setApplicationName(QStringLiteral("kestrova"));
    QCoreApplication::setApplicationVersion(Ky::KAppConfig::Version());
    // Ties the windows to the desktop entry (icon, name, the dock's grouping).
    QGuiApplication::setDesktopFileName(QStringLiteral(KESTROVA_APP_ID));
    if (AsksForTextOnly(argc, argv) && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    auto* app = new QApplication(argc, argv);
    const StartOptions options = ParseCommandLine();
    // 8-bit text is UTF-8 throughout, so there is no codec to install.

    // addLibraryPath() prepends; these go after the toolkit's own entries, in this order.
    const QString binDir = QCoreApplication::applicationDirPath();
    QStringList libraryPaths = QCoreApplication::libraryPaths();
    libraryPaths << binDir << binDir + QStringLiteral("/plugins/")
                 << binDir + QStringLiteral("/work/");
    QCoreApplication::setLibraryPaths(libraryPaths);

    // The guard comes before the configuration and the log: a start that hands over to the
    // running instance must leave that instance's "config.xml", "config.ini" and "log.txt"
    // alone, so it reads and writes nothing in the data root.
    auto* guard = new Ky::SingleApplication(InstanceKey(), app);
    // A frame of the channel holds the length and the text in UTF-16.
    int handed = 0;
    const QString message =
        Ky::StartMessage::Encode(options.files, (Ky::kMaxFrameSize - 4) / 2, &handed);
    if (handed < options.files.size() && guard->isRunning())
        std::fprintf(stderr, "%s\n",
                     qPrintable(QCoreApplication::translate(
                                    "main", "Only the first %1 of %2 projects fit into the "
                                            "message to the running instance.")
                                    .arg(handed)
                                    .arg(options.files.size())));
    switch (guard->handOver(message, kHandOverPatience)) {
    case Ky::SingleApplication::HandOver::BecameFirst:
        break;
    case Ky::SingleApplication::HandOver::Delivered:
        delete guard;
        delete app;
        return 0;
    case Ky::SingleApplication::HandOver::NoAnswer: {
        // A second window for the same user would fight the first over every file it owns.
        const QString text =
            QCoreApplication::translate("Ky::SingleApplication",
                                        "%1 is already running but does not answer. Close it "
                                        "or wait until it responds, then start it again.")
                .arg(QStringLiteral("Kestrova"));
        qCCritical(lcLauncher).noquote() << text;
        Ky::Prompt::Warning(nullptr,
                            QCoreApplication::translate("Ky::SingleApplication", "Warning"), text);
        delete guard;
        delete app;
        return 1;
    }
    }

    Ky::KAppConfig::instance();
    OpenLog((Ky::KAppConfig::AppDir() + QStringLiteral("log.txt")).toUtf8().constData());
    // With no language chosen yet: the installer's, else the system's (the window applies it).
    Ky::KTranslation::instance()->ChooseFirstStartLanguage(Ky::KAppConfig::s_setting,
                                                           QLocale::system().uiLanguages());

    Ky::KWorkbench* window = Ky::KWorkbench::instance();
    window->SetStartOptions(options.files, options.play);
    QObject::connect(guard, &Ky::SingleApplication::messageReceived, window,
                     [window](const QString& message) {
                         const QStringList files = Ky::StartMessage::Files(message);
                         if (files.isEmpty()) {
                             window->handleMessage(message);
                             return;
                         }
                         // Opening a project is no second start to warn about.
                         if (auto* tree = window->findChild<Ky::KTreeWidget*>())
                             tree->Open(files);
                         window->showNormal();
                         window->raise();
                         window->activateWindow();
                     });
    const int rc = app->exec();

    Ky::KWorkbench::Destroy();
    delete guard;
    Ky::KAppConfig::Destroy();
    CloseLog();
    delete app;
    return rc;
}
