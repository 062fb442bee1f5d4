#include "kappconfig.h"
#include "klog.h"
#include "kplaceholderwindow.h"
#include "kprompt.h"
#include "launcherlogging.h"
#include "singleapplication.h"

#include <QApplication>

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

} // namespace

int main(int argc, char* argv[])
{
    // First of all, so that messages of the start-up reach "log.txt" once it opens.
    Ky::InstallLogHandler();
    auto* app = new QApplication(argc, argv);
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
    switch (guard->handOver(QString(), kHandOverPatience)) {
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

    Ky::KPlaceholderWindow* window = Ky::KPlaceholderWindow::instance();
    QObject::connect(guard, &Ky::SingleApplication::messageReceived, window,
                     &Ky::KPlaceholderWindow::handleMessage);
    const int rc = app->exec();

    Ky::KPlaceholderWindow::Destroy();
    delete guard;
    Ky::KAppConfig::Destroy();
    CloseLog();
    delete app;
    return rc;
}
