// demogen <output dir>: draws the demo project's media and writes the demo project
// "Demo.boo" beside them, through the installed plug-ins as the program itself would.
//
// The demo: one 256 x 128 screen. Its first program is a global one: a name strip along the
// bottom, shown beside every other program. Then two programs take turns above the strip: the
// first plays pictures with different entry and exit effects on the left and a GIF animation on
// the right, inside a rotating border; the second shows one picture framed by a twinkling
// border.

#include "kappconfig.h"
#include "kcontrollernode.h"
#include "keffectnode.h"
#include "kframenode.h"
#include "kgiffixture.h"
#include "kkeys.h"
#include "kmodel.h"
#include "knode.h"
#include "knodeinserter.h"
#include "kpluginmanager.h"
#include "kprompt.h"
#include "kscenenode.h"
#include "kxmldataaccess.h"

#include "inodeplugin.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>

#include <cstdio>

using namespace Ky;

namespace {

const QString kScreen = Kinds::Screen;
const QString kProgram = Kinds::Program;
const QString kArea = Kinds::Area;
const QString kPicture = Kinds::Image;
const QString kAnimation = Kinds::Anim;

constexpr int kWidth = 256;
constexpr int kHeight = 128;
constexpr int kStrip = 16;             // the global program's strip along the bottom
constexpr int kTop = kHeight - kStrip; // the height left to the programs that take turns

int Fail(const char* what)
{
    std::fprintf(stderr, "demogen: %s\n", what);
    return 1;
}

// A picture of the given size: a two-colour gradient with a caption, a quarter of the height
// high unless told.
QImage Picture(const QSize& size, const QColor& from, const QColor& to, const QString& caption,
               int captionPx = 0)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    QFont font = painter.font();
    font.setPixelSize(captionPx > 0 ? captionPx : size.height() / 4);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(image.rect(), Qt::AlignCenter, caption);
    return image;
}

// A ball that bounces across a dark field, in few colours so one palette holds every frame.
QList<Test::GifFrame> BallFrames(const QSize& size)
{
    QList<Test::GifFrame> frames;
    const int steps = 12;
    for (int i = 0; i < steps; ++i) {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(QColor(10, 20, 60));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 200, 0));
        const int radius = size.height() / 6;
        const int x = radius + (size.width() - 2 * radius) * i / (steps - 1);
        const int bounce = (i % 6) < 3 ? i % 6 : 6 - i % 6;
        const int y = size.height() - radius - bounce * (size.height() - 2 * radius) / 3;
        painter.drawEllipse(QPoint(x, y), radius, radius);
        painter.end();
        frames.append({image, 80, QPoint(), false, false});
    }
    return frames;
}

KNode* Child(KNode* node, int row)
{
    return node && row < node->children().size() ? node->children().at(row) : nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2)
        return Fail("usage: demogen <output dir>");
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("media")))
        return Fail("cannot create the output directory");
    Prompt::SetInteractive(false);

    // Media.
    struct Still
    {
        const char* file;
        QColor from, to;
        const char* caption;
        int display, clear; // entry and exit effects
    };
    const Still stills[] = {
        {"welcome.png", QColor(200, 30, 30), QColor(60, 0, 120), "Welcome", 1, 3},
        {"open.png", QColor(0, 120, 60), QColor(0, 40, 140), "Open", 13, 15},
        {"sale.png", QColor(230, 120, 0), QColor(140, 0, 40), "Sale", 18, 17},
    };
    QStringList pictures;
    for (const Still& still : stills) {
        const QString path = out.absoluteFilePath(QStringLiteral("media/") + still.file);
        if (!Picture(QSize(128, 128), still.from, still.to, QLatin1String(still.caption))
                 .save(path, "PNG"))
            return Fail("cannot write a picture");
        pictures << path;
    }
    const QString banner = out.absoluteFilePath(QStringLiteral("media/banner.png"));
    if (!Picture(QSize(256, 128), QColor(20, 20, 20), QColor(0, 90, 160),
                 QStringLiteral("Kestrova"))
             .save(banner, "PNG"))
        return Fail("cannot write the banner");
    const QString strip = out.absoluteFilePath(QStringLiteral("media/strip.png"));
    if (!Picture(QSize(kWidth, kStrip), QColor(40, 0, 60), QColor(200, 0, 120),
                 QStringLiteral("KESTROVA  LED"), kStrip - 4)
             .save(strip, "PNG"))
        return Fail("cannot write the strip");
    const QString gif = out.absoluteFilePath(QStringLiteral("media/ball.gif"));
    if (!Test::WriteGif(gif, QSize(128, 128), BallFrames(QSize(128, 128))))
        return Fail("cannot write the GIF");

    // Project.
    KPluginManager* plugins = KPluginManager::instance();
    for (const QString& type : {kScreen, kProgram, kArea, kPicture, kAnimation}) {
        if (!plugins->GetPlugin(type))
            return Fail(qPrintable(QStringLiteral("plug-in %1 missing").arg(type)));
    }
    auto* access = new KXmlDataAccess;
    KModel model;
    model.SetDataAccess(access);
    KNodeInserter inserter(&model);

    KNode* stripArea = inserter.InsertNode(kScreen, false, QSize(kWidth, kHeight), nullptr);
    auto* screen = stripArea ? stripArea->GetScreenNode() : nullptr;
    if (!screen)
        return Fail("cannot create the screen");
    screen->SetDeviceModel(QStringLiteral("Q741"));
    screen->set_name(QStringLiteral("Demo"));
    INodePlugin* picturePlugin = plugins->GetPlugin(kPicture);

    // The global program: the name strip, beside every other program.
    auto* global = qobject_cast<KSceneNode*>(Child(screen, 0));
    global->SetAttribute(QStringLiteral("GlobalScene"), 1);
    qobject_cast<KFrameNode*>(stripArea)->SetRect(QRect(0, kTop, kWidth, kStrip));
    auto* stripPicture = qobject_cast<KEffectNode*>(
        picturePlugin->AddFileBasisSuffix(strip, &model, model.IndexFromNode(stripArea), 0));
    if (!stripPicture)
        return Fail("cannot add the strip");
    // Shown at once and held for a long while, as a fixed sign would.
    stripPicture->SetDispEffect(0);
    stripPicture->SetClearEffect(0);
    stripPicture->SetHoldTime(6000);

    KNode* firstArea = inserter.InsertNode(kProgram, true, {}, global);
    KNode* firstProgram = firstArea ? firstArea->parent() : nullptr;
    if (!firstProgram)
        return Fail("cannot create the first program");

    // Program 1: pictures on the left, the GIF on the right, a rotating border around both.
    auto* program = qobject_cast<KSceneNode*>(firstProgram);
    program->SetPlayMode(KSceneNode::PLAY_LOOP);
    program->SetPlayTimes(2);
    program->SetEnable(true);
    program->SetType(KFrame::Motley);
    program->SetEffect(0); // rotate
    program->SetSpeed(5);
    const int border = program->FrameHeight();
    auto* pictureArea = qobject_cast<KFrameNode*>(firstArea);
    auto* gifArea = qobject_cast<KFrameNode*>(inserter.InsertNode(kArea, true, {}, pictureArea));
    if (!gifArea)
        return Fail("cannot create the GIF area");
    // Inside the border, side by side.
    pictureArea->SetRect(QRect(border, border, 128 - border, kTop - 2 * border));
    gifArea->SetRect(QRect(128, border, 128 - border, kTop - 2 * border));
    const QModelIndex pictureIndex = model.IndexFromNode(pictureArea);
    for (int i = 0; i < pictures.size(); ++i) {
        auto* node = qobject_cast<KEffectNode*>(
            picturePlugin->AddFileBasisSuffix(pictures.at(i), &model, pictureIndex, i));
        if (!node)
            return Fail("cannot add a picture");
        node->SetDispEffect(stills[i].display);
        node->SetClearEffect(stills[i].clear);
        node->SetHoldTime(30); // tenths of a second
    }
    Prompt::Script(QStringList{gif}); // the GIF kind asks for its files
    if (!plugins->GetPlugin(kAnimation)->AddFile(&model, model.IndexFromNode(gifArea), 0))
        return Fail("cannot add the GIF");

    // Program 2: one picture above the strip in a twinkling single-colour border.
    KNode* bannerArea = inserter.InsertNode(kProgram, true, {}, firstProgram);
    auto* area = qobject_cast<KFrameNode*>(bannerArea);
    if (!area)
        return Fail("cannot create the second program");
    KSceneNode* second = area->GetSceneNode();
    second->SetPlayMode(KSceneNode::PLAY_FIXED_TIME);
    second->SetPlayeTime(6);
    area->SetRect(QRect(0, 0, kWidth, kTop));
    auto* picture = qobject_cast<KEffectNode*>(
        picturePlugin->AddFileBasisSuffix(banner, &model, model.IndexFromNode(area), 0));
    if (!picture)
        return Fail("cannot add the banner");
    picture->SetDispEffect(17);
    picture->SetClearEffect(20);
    picture->SetHoldTime(50);
    area->SetEnable(true);
    area->SetType(KFrame::Purity);
    area->SetPurityColor(
        int(qint32(QColor(0, 200, 255).rgba()))); // ARGB, as attributes keep colours
    area->SetEffect(1);                           // twinkle
    area->SetSpeed(3);

    const QString project = out.absoluteFilePath(QStringLiteral("Demo.boo"));
    screen->SetFilePath(project);
    if (!model.Save(screen, project))
        return Fail("cannot write Demo.boo");
    KPluginManager::Destroy();
    KAppConfig::Destroy();
    return 0;
}
