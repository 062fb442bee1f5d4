// kestrova-cli: scripting access to the formats of Kestrova.
//
//     kestrova-cli [--verbose] <command> [arguments]   (hw takes a sub-command)
//
// Each command is one KCliCommand; add new ones to Commands() below. Standard output carries
// results only; diagnostics of the libraries go to standard error, and only with --verbose.

#include "kaddcommand.h"
#include "kappconfig.h"
#include "kbrightnesscommand.h"
#include "kclicommand.h"
#include "kdevicescommand.h"
#include "kexportcommand.h"
#include "kgeneratecommand.h"
#include "khwcommand.h"
#include "kinfocommand.h"
#include "kmodelscommand.h"
#include "knewcommand.h"
#include "kpluginscommand.h"
#include "kprompt.h"
#include "ksendcommand.h"
#include "ksnapshotcommand.h"
#include "kusbcommand.h"

#include <QApplication>
#include <QLoggingCategory>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

using namespace Ky::Cli;

namespace {

const char* const kVerbose = "--verbose";

std::vector<std::unique_ptr<KCliCommand>> Commands()
{
    std::vector<std::unique_ptr<KCliCommand>> commands;
    commands.push_back(std::make_unique<KNewCommand>());
    commands.push_back(std::make_unique<KInfoCommand>());
    commands.push_back(std::make_unique<KAddCommand>());
    commands.push_back(std::make_unique<KGenerateCommand>());
    commands.push_back(std::make_unique<KExportCommand>());
    commands.push_back(std::make_unique<KDevicesCommand>());
    commands.push_back(std::make_unique<KSendCommand>());
    commands.push_back(std::make_unique<KSnapshotCommand>());
    commands.push_back(std::make_unique<KModelsCommand>());
    commands.push_back(std::make_unique<KPluginsCommand>());
    commands.push_back(std::make_unique<KHwCommand>());
    commands.push_back(std::make_unique<KUsbCommand>());
    commands.push_back(std::make_unique<KBrightnessCommand>());
    return commands;
}

void Overview(QTextStream& s, const std::vector<std::unique_ptr<KCliCommand>>& commands)
{
    s << "Usage: kestrova-cli [--verbose] <command> [arguments]\n\n"
      << "Commands:\n";
    qsizetype width = 0;
    for (const auto& c : commands)
        width = qMax(width, c->name().size());
    for (const auto& c : commands)
        s << "  " << c->name().leftJustified(width + 2) << c->summary() << "\n";
    s << "\nOptions, before or after the command:\n"
      << "  --verbose   write the diagnostics of the libraries to standard error\n"
      << "\nkestrova-cli <command> --help (or kestrova-cli help <command>) describes a command.\n"
      << "kestrova-cli --version prints the program version.\n"
      << "Exit codes: 0 success, 1 the command failed, 2 the command line is wrong.\n";
    s.flush();
}

bool g_verbose = false;

// Diagnostics of every category go to standard error with their category, and only with
// --verbose; critical messages always, since they come before an abort or a lost result.
void WriteDiagnostic(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!g_verbose && type != QtCriticalMsg && type != QtFatalMsg)
        return;
    QByteArray line;
    if (context.category && std::strcmp(context.category, "default") != 0)
        line = QByteArray(context.category) + ": ";
    line += message.toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

// --verbose is taken anywhere before "--" and removed from the arguments, so every command,
// whatever parser it uses, sees only its own.
bool TakeVerbose(int& argc, char** argv)
{
    bool verbose = false;
    int kept = 1;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        if (options && std::strcmp(argv[i], "--") == 0)
            options = false;
        if (options && std::strcmp(argv[i], kVerbose) == 0) {
            verbose = true;
            continue;
        }
        argv[kept++] = argv[i];
    }
    argv[kept] = nullptr;
    argc = kept;
    return verbose;
}

void SetUpDiagnostics(bool verbose)
{
    g_verbose = verbose;
    qInstallMessageHandler(WriteDiagnostic);
    // Without --verbose nothing of ours is even formatted; with it, debug output shows even
    // where the system's logging rules switch it off.
    QLoggingCategory::setFilterRules(verbose ? QStringLiteral("kestrova.*=true")
                                             : QStringLiteral("kestrova.*.debug=false\n"
                                                              "kestrova.*.info=false\n"
                                                              "kestrova.*.warning=false"));
}

} // namespace

int main(int argc, char** argv)
{
    SetUpDiagnostics(TakeVerbose(argc, argv));
    // The plug-ins are widget libraries; the tool needs no display and never shows a window.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Ky::Prompt::SetInteractive(false);
    QCoreApplication::setApplicationName(QStringLiteral("kestrova-cli"));
    QCoreApplication::setApplicationVersion(Ky::KAppConfig::Version());

    QTextStream out(stdout);
    QTextStream err(stderr);
    Streams io{out, err};

    QStringList args = QCoreApplication::arguments().mid(1);
    const auto commands = Commands();
    auto find = [&commands](const QString& name) -> KCliCommand* {
        for (const auto& c : commands) {
            if (c->name() == name)
                return c.get();
        }
        return nullptr;
    };
    if (args.isEmpty()) {
        Overview(err, commands);
        return ExitUsage;
    }
    const QString group = args.takeFirst();
    if (group == QLatin1String("--help") || group == QLatin1String("-h") ||
        group == QLatin1String("help")) {
        // "help <command>" is that command's help.
        if (group == QLatin1String("help") && !args.isEmpty()) {
            if (KCliCommand* c = find(args.first())) {
                out << c->help();
                return ExitOk;
            }
            err << "kestrova-cli: unknown command '" << args.first() << "'\n\n";
            Overview(err, commands);
            return ExitUsage;
        }
        Overview(out, commands);
        return ExitOk;
    }
    if (group == QLatin1String("--version")) {
        out << "kestrova-cli " << QCoreApplication::applicationVersion() << Qt::endl;
        return ExitOk;
    }
    if (KCliCommand* c = find(group)) {
        const int code = c->Run(args, io);
        out.flush();
        err.flush();
        return code;
    }
    err << "kestrova-cli: unknown " << (group.startsWith(QLatin1Char('-')) ? "option" : "command")
        << " '" << group << "'\n\n";
    Overview(err, commands);
    return ExitUsage;
}
