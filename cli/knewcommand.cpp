/*
 * Implements new. It checks the options and the target file, then finds the controller plug-in for
 * the model with ControllerFor and checks the size against that plug-in's limits with CheckSize.
 * It then builds a screen through KNodeInserter and saves it. The checks that need no plug-in run
 * before the session is built. Each refusal returns through Fail or Usage before anything is
 * written.
 */
#include "knewcommand.h"

#include "icontrollerplugin.h"
#include "kcontrollernode.h"
#include "kmodel.h"
#include "knodeinserter.h"
#include "kpluginmanager.h"
#include "kprojectsession.h"
#include "kxmldataaccess.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSize>

namespace Ky::Cli {

namespace {

// Parses "WxH" (also "W*H" and "WXH") into a size with both sides positive.
bool ParseSize(const QString& text, QSize* size)
{
    // One to six digits per side, with x, X or * between them: "128x64" gives 128 by 64. "0x64"
    // matches the pattern but is refused by the check below, and *size is still overwritten then.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,6})[xX*](\\d{1,6})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    *size = QSize(match.captured(1).toInt(), match.captured(2).toInt());
    return size->width() > 0 && size->height() > 0;
}

// The controller plug-in of the model, with the model's own spelling in model: the name is
// taken in any case, an exact match first.
IControllerPlugin* ControllerFor(QString* model, QStringList* known)
{
    IControllerPlugin* exact = nullptr;
    IControllerPlugin* folded = nullptr;
    QString spelling;
    // Every plug-in is visited even after a match, so known collects the models of all plug-ins
    // for the error message.
    for (IControllerPlugin* plugin : KPluginManager::instance()->GetControllerPlugin()) {
        const QStringList models = plugin->DeviceModels();
        known->append(models);
        // The first plug-in that lists the exact spelling and also supports it wins.
        if (!exact && models.contains(*model) && plugin->SuportModel(*model))
            exact = plugin;
        for (const QString& candidate : models) {
            // The first case-insensitive match across all plug-ins is kept, together with the
            // plug-in's own spelling: "p10" finds "P10".
            if (!folded && candidate.compare(*model, Qt::CaseInsensitive) == 0 &&
                plugin->SuportModel(candidate)) {
                folded = plugin;
                spelling = candidate;
            }
        }
    }
    // An exact match leaves *model untouched. Only a folded match rewrites it to the plug-in's
    // spelling. No match returns null with *model as given.
    if (exact)
        return exact;
    if (folded)
        *model = spelling;
    return folded;
}

// Empty when the controller drives a screen of that size, else the reason.
QString CheckSize(IControllerPlugin* plugin, const QString& model, const QSize& size)
{
    const QSize low = plugin->MinScreenSize(model);
    const QSize high = plugin->MaxScreenSize(model);
    // Bounds are inclusive and each side is checked on its own: a 128x64 screen passes a 16x16 to
    // 512x256 range.
    if (size.width() < low.width() || size.height() < low.height() || size.width() > high.width() ||
        size.height() > high.height()) {
        return QStringLiteral("%1 drives screens from %2x%3 to %4x%5 pixels, not %6x%7")
            .arg(model)
            .arg(low.width())
            .arg(low.height())
            .arg(high.width())
            .arg(high.height())
            .arg(size.width())
            .arg(size.height());
    }
    // Computed in 64 bits, since two six-digit sides, 999999 by 999999, overflow an int.
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels > plugin->MaxPixelCount(model)) {
        return QStringLiteral("%1 drives at most %2 pixels, not %3")
            .arg(model)
            .arg(plugin->MaxPixelCount(model))
            .arg(pixels);
    }
    return QString();
}

} // namespace

QString KNewCommand::summary() const
{
    return QStringLiteral("create a project: a screen with its default program and area");
}

QString KNewCommand::help() const
{
    return QStringLiteral(
        "Usage: kestrova-cli new --model MODEL --size WxH [--force] FILE.boo\n"
        "\n"
        "Creates FILE.boo holding one screen for the controller MODEL with WxH pixels, one\n"
        "program and one area filling it, as the new-screen command of the program does.\n"
        "The screen is named after the file. An existing FILE is kept unless --force is given.\n"
        "\n"
        "Options:\n"
        "  -m, --model MODEL   controller model, in any case (kestrova-cli models lists them)\n"
        "  -s, --size WxH      screen size in pixels, e.g. 128x64\n"
        "  -f, --force         replace an existing FILE\n"
        "  -h, --help          this text\n");
}

int KNewCommand::Run(const QStringList& args, Streams& io)
{
    QCommandLineParser parser;
    const QCommandLineOption modelOption({QStringLiteral("m"), QStringLiteral("model")}, QString(),
                                         QStringLiteral("MODEL"));
    const QCommandLineOption sizeOption({QStringLiteral("s"), QStringLiteral("size")}, QString(),
                                        QStringLiteral("WxH"));
    const QCommandLineOption forceOption(QStringList{QStringLiteral("f"), QStringLiteral("force")});
    parser.addOptions({modelOption, sizeOption, forceOption});
    int code = Parse(parser, args, io);
    if (code != Continue)
        return code;
    QStringList missing;
    // Absent required options are collected rather than reported at once. Positionals then names
    // them in one usage error together with a missing FILE.boo.
    if (!parser.isSet(modelOption))
        missing << QStringLiteral("--model MODEL");
    if (!parser.isSet(sizeOption))
        missing << QStringLiteral("--size WxH");
    QStringList positional;
    code = Positionals(parser, {QStringLiteral("FILE.boo")}, io, &positional, missing);
    if (code != Continue)
        return code;
    QString model = parser.value(modelOption);
    const QString sizeText = parser.value(sizeOption);
    const QString path = positional.first();
    QSize size;
    // A malformed size exits with ExitUsage, but through Fail, so the help text is not appended.
    if (!ParseSize(sizeText, &size))
        return Fail(io, QStringLiteral("'%1' is not a size like 128x64").arg(sizeText), ExitUsage);

    const QFileInfo file(path);
    // A missing parent directory is refused rather than created.
    if (file.exists() && !parser.isSet(forceOption))
        return Fail(io, QStringLiteral("%1 exists; give --force to replace it").arg(path));
    if (!file.absoluteDir().exists())
        return Fail(io, QStringLiteral("%1: no such directory").arg(file.absolutePath()));

    KProjectSession session;
    QStringList known;
    IControllerPlugin* plugin = ControllerFor(&model, &known);
    if (!plugin) {
        return Fail(io, QStringLiteral("unknown controller model '%1'; known models: %2")
                            .arg(model, known.join(QStringLiteral(", "))));
    }
    const QString refused = CheckSize(plugin, model, size);
    if (!refused.isEmpty())
        return Fail(io, refused);

    KNodeInserter inserter(&session.model());
    // InsertNode returns the deepest node it made, and the screen is looked up from it. A plug-in
    // that made nothing is reported by its type.
    KNode* deepest = inserter.InsertNode(plugin->type(), false, size, nullptr);
    KControllerNode* screen = deepest ? deepest->GetScreenNode() : nullptr;
    if (!screen)
        return Fail(io, QStringLiteral("the plug-in %1 made no screen").arg(plugin->type()));
    // The spelling from ControllerFor is stored, so "p10" on the command line saves as the
    // plug-in's "P10".
    screen->SetDeviceModel(model);
    // completeBaseName drops only the last suffix: "shop.v2.boo" names the screen "shop.v2".
    screen->set_name(file.completeBaseName());
    screen->SetFilePath(file.absoluteFilePath());
    // On a failed save, the data access's error text is reported with the path.
    if (!session.model().Save(screen, file.absoluteFilePath())) {
        return Fail(
            io, QStringLiteral("cannot write %1: %2").arg(path, session.access().ErrorString()));
    }
    return ExitOk;
}

} // namespace Ky::Cli
