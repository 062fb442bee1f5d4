/*
 * Implements models. It loads the controller plug-ins through a KPluginScope. For every model each
 * plug-in lists, it prints the smallest and largest screen, the pixel limit and the plug-in type.
 * The output is either padded columns or a JSON array written once after the loop.
 */
#include "kmodelscommand.h"

#include "icontrollerplugin.h"
#include "kpluginmanager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Ky::Cli {

namespace {

QString SizeText(const QSize& size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

QJsonObject SizeJson(const QSize& size)
{
    return QJsonObject{{QStringLiteral("width"), size.width()},
                       {QStringLiteral("height"), size.height()}};
}

} // namespace

QString KModelsCommand::summary() const
{
    return QStringLiteral("list the controller models with the screen sizes they drive");
}

QString KModelsCommand::help() const
{
    return QStringLiteral(
               "Usage: kestrova-cli models [--json]\n"
               "\n"
               "Lists the controller models of the installed controller plug-ins, one per line: "
               "the\n"
               "model, the smallest and the largest screen (WxH), the most pixels and the screen\n"
               "kind that drives it. --json prints an array of objects with the keys model,\n"
               "controller, minSize and maxSize ({width, height}), maxPixels and description.\n"
               "Model names are taken in any case by kestrova-cli new --model.\n") +
           JsonOptionsHelp();
}

int KModelsCommand::Run(const QStringList& args, Streams& io)
{
    bool json = false;
    QStringList none;
    // No names means no positional arguments are accepted; none only receives the empty list.
    const int code = ParseJsonCommand(args, {}, io, &json, &none);
    if (code != Continue)
        return code;

    // The scope holds the plug-ins for the rest of Run and calls KPluginManager::Destroy when Run
    // returns.
    KPluginScope plugins;
    const QList<IControllerPlugin*> controllers = plugins->GetControllerPlugin();
    // Having no plug-in at all is a failure naming the plug-in directory. A plug-in that lists no
    // models just adds nothing.
    if (controllers.isEmpty())
        return Fail(io, QStringLiteral("no controller plug-in is installed in %1 "
                                       "(kestrova-cli plugins tells why)")
                            .arg(KPluginManager::Directory()));
    QJsonArray array;
    for (IControllerPlugin* controller : controllers) {
        for (const QString& model : controller->DeviceModels()) {
            const QSize low = controller->MinScreenSize(model);
            const QSize high = controller->MaxScreenSize(model);
            const int pixels = controller->MaxPixelCount(model);
            if (json) {
                array.append(QJsonObject{
                    {QStringLiteral("model"), model},
                    {QStringLiteral("controller"), controller->type()},
                    {QStringLiteral("minSize"), SizeJson(low)},
                    {QStringLiteral("maxSize"), SizeJson(high)},
                    {QStringLiteral("maxPixels"), pixels},
                    {QStringLiteral("description"), controller->ModelDescription(model)},
                });
            } else {
                // leftJustified pads to the width but does not cut longer text, so a long model
                // name pushes the later columns right. "P10" becomes "P10" plus five spaces, then
                // the separating space.
                io.out << model.leftJustified(8) << ' ' << SizeText(low).leftJustified(9) << ' '
                       << SizeText(high).leftJustified(9) << ' '
                       << QString::number(pixels).leftJustified(9) << ' ' << controller->type()
                       << '\n';
            }
        }
    }
    // The array is written only after all plug-ins were visited, so the JSON output is a single
    // document.
    if (json)
        io.out << QJsonDocument(array).toJson(QJsonDocument::Indented);
    return ExitOk;
}

} // namespace Ky::Cli
