/*
 * Adds media files, or one text content, to the first area of the first program of a project and
 * saves it. Run parses the options, opens the project through KProjectSession and finds the target
 * area, then adds the text content first and each media file after it, in the order given,
 * appending each at the end of the area. Media files go to the content plugins, and the first
 * plugin that accepts a file makes its node. Any refused file or bad option returns before Save,
 * so the file on disk stays as it was, and the type and name of each new content are printed only
 * after the save has succeeded.
 */
#include "kaddcommand.h"

#include "inodeplugin.h"
#include "kcontrollernode.h"
#include "kmodel.h"
#include "kpluginmanager.h"
#include "kprojectsession.h"
#include "ktexteffectnode.h"
#include "kxmldataaccess.h"

#include <QColor>
#include <QCommandLineParser>
#include <QFileInfo>

namespace Ky::Cli {

namespace {

// Only the first child at program level is looked at: non-program children are skipped, but when
// that program has no area child the search ends with nullptr at once, without trying later
// programs.
KNode* FirstArea(KNode* screen)
{
    for (KNode* program : screen->children()) {
        if (program->Level() != LEVEL_PROGRAM)
            continue;
        for (KNode* area : program->children()) {
            if (area->Level() == LEVEL_AREA)
                return area;
        }
        return nullptr;
    }
    return nullptr;
}

// The first content kind that takes the file makes its node, as adding source files does.
KNode* AddThroughContentKinds(KModel& model, const QString& file, KNode* area)
{
    // Plugins are tried in the order the plugin manager lists them; nullptr when none of them
    // makes a node for the file.
    const QModelIndex parent = model.IndexFromNode(area);
    for (INodePlugin* plugin : KPluginManager::instance()->GetContentPlugin()) {
        // At the end, so the contents play in the order the files were given.
        const int row = int(area->children().size());
        if (KNode* node = plugin->AddFileBasisSuffix(file, &model, parent, row))
            return node;
    }
    return nullptr;
}

// --text: a text content in one style, made by the text kind. Settings the text kind reads
// with defaults (effects, hold, speed) are left to it.
KNode* AddText(KModel& model, KNode* area, const QCommandLineParser& parser, QString* error)
{
    // A size that is not a number reads as 0 and is refused by the range check below, like any
    // size outside 1 to 512.
    const int size = parser.value(QStringLiteral("font-size")).toInt();
    // QColor parses both #rrggbb and colour names, such as the default "red".
    const QColor color(parser.value(QStringLiteral("color")));
    const QString scroll = parser.value(QStringLiteral("scroll"));
    if (size < 1 || size > 512) {
        *error = QStringLiteral("--font-size must be 1 to 512 pixels");
        return nullptr;
    }
    if (!color.isValid()) {
        *error = QStringLiteral("--color: '%1' is not a colour").arg(parser.value("color"));
        return nullptr;
    }
    // Direction 1 is left, 2 is up and 0 is no scrolling; an unknown word also gives 0, so the
    // check below tells it apart from an empty option.
    const int direction = scroll == QLatin1String("left") ? 1
                          : scroll == QLatin1String("up") ? 2
                                                          : 0;
    if (!scroll.isEmpty() && direction == 0) {
        *error = QStringLiteral("--scroll must be left or up");
        return nullptr;
    }
    auto* node =
        qobject_cast<KTextEffectNode*>(KPluginManager::instance()->Create("KY_Text_Plugin"));
    if (!node) {
        *error = QStringLiteral("the text kind is not installed");
        return nullptr;
    }
    const QString text = parser.value(QStringLiteral("text"));
    // The text is HTML-escaped so characters like < show as written, and its line breaks become
    // <br/> inside the single styled paragraph.
    QString body = text.toHtmlEscaped();
    body.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    node->SetHtmlText(QStringLiteral("<p style=\"font-size:%1px; color:%2;\">%3</p>")
                          .arg(size)
                          .arg(color.name(), body));
    // The content's name is its first 16 characters with runs of white space collapsed.
    node->set_name(text.left(16).simplified());
    node->SetAttribute(QStringLiteral("ScrollDirection"), direction);
    // Single mode is set only for left scrolling.
    node->SetSingleMode(direction == 1);
    if (parser.isSet(QStringLiteral("speed")))
        node->SetSpeed(parser.value(QStringLiteral("speed")).toInt());
    // Appended as the last row, so the text comes before any media added after it.
    model.AddNode(int(area->children().size()), model.IndexFromNode(area), node);
    return node;
}

} // namespace

QString KAddCommand::summary() const
{
    return QStringLiteral("add media files to the first area of a project");
}

QString KAddCommand::help() const
{
    return QStringLiteral(
        "Usage: kestrova-cli add FILE.boo MEDIA...\n"
        "       kestrova-cli add FILE.boo --text TEXT [--font-size PX] [--color COLOUR]\n"
        "                        [--scroll left|up] [--speed PX_PER_S]\n"
        "\n"
        "Adds each MEDIA file as a content of the first area of the first program, through\n"
        "the first installed content kind that takes it (pictures, GIF animations, videos and\n"
        "sounds, ...), in the order given, and saves FILE.boo. Prints the type and name of\n"
        "each new content.\n"
        "Nothing is saved when any file is refused.\n"
        "With --text, adds a text content instead (static pages unless --scroll).\n"
        "\n"
        "Options:\n"
        "  --text TEXT          the words of a new text content\n"
        "  --font-size PX       letter size in pixels (default 16)\n"
        "  --color COLOUR       letter colour, #rrggbb or a name (default red)\n"
        "  --scroll left|up     scroll the text instead of showing pages\n"
        "  --speed PX_PER_S     scrolling speed in pixels per second (default 30)\n"
        "  -h, --help           this text\n");
}

int KAddCommand::Run(const QStringList& args, Streams& io)
{
    QCommandLineParser parser;
    const QCommandLineOption textOption(QStringLiteral("text"), QString(), QStringLiteral("TEXT"));
    parser.addOptions(
        {textOption,
         {QStringLiteral("font-size"), QString(), QStringLiteral("PX"), QStringLiteral("16")},
         {QStringLiteral("color"), QString(), QStringLiteral("COLOUR"), QStringLiteral("red")},
         {QStringLiteral("scroll"), QString(), QStringLiteral("DIRECTION")},
         {QStringLiteral("speed"), QString(), QStringLiteral("PX_PER_S")}});
    // Anything but Continue, such as after --help or a parse error, is returned as the exit code.
    int code = Parse(parser, args, io);
    if (code != Continue)
        return code;
    const bool text = parser.isSet(textOption);
    QStringList positional;
    // With --text the media files become optional; without it at least one is asked for.
    code = Positionals(parser,
                       text ? QStringList{QStringLiteral("FILE.boo")}
                            : QStringList{QStringLiteral("FILE.boo"), QStringLiteral("MEDIA...")},
                       io, &positional);
    if (code != Continue)
        return code;
    // Taking the project path off the list leaves only the media files in `positional`.
    const QString project = QFileInfo(positional.takeFirst()).absoluteFilePath();

    KProjectSession session;
    QString error;
    KNode* node = session.Open(project, &error);
    if (!node)
        return Fail(io, error);
    KNode* area = node->GetScreenNode() ? FirstArea(node->GetScreenNode()) : nullptr;
    if (!area)
        return Fail(io, QStringLiteral("%1 has no area to add to").arg(project));

    QStringList added;
    if (text) {
        KNode* content = AddText(session.model(), area, parser, &error);
        if (!content)
            return Fail(io, error);
        added.append(content->Type() + QLatin1Char(' ') + content->name());
    }
    // Each failure returns before the save, so an earlier content added in memory never reaches
    // the file.
    for (const QString& media : std::as_const(positional)) {
        const QFileInfo info(media);
        if (!info.isFile())
            return Fail(io, QStringLiteral("%1: no such file").arg(media));
        KNode* content = AddThroughContentKinds(session.model(), info.absoluteFilePath(), area);
        if (!content) {
            return Fail(io, QStringLiteral("%1: no installed content kind takes this file "
                                           "(unknown type or damaged)")
                                .arg(media));
        }
        added.append(content->Type() + QLatin1Char(' ') + content->name());
    }
    // Saved over the file that was opened.
    if (const KStatus saved = session.model().Save(node, project); !saved)
        return Fail(io, saved.error());
    for (const QString& line : std::as_const(added))
        io.out << line << '\n';
    return ExitOk;
}

} // namespace Ky::Cli
