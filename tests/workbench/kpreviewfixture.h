#pragma once

// A project for the preview tests, made by the real plug-ins: one screen with programs, areas
// and solid-colour pictures, and the stepped clock that plays them in the real preview window.

#include "kcontrollernode.h"
#include "keffectnode.h"
#include "kframenode.h"
#include "kframetimer.h"
#include "kpluginmanager.h"
#include "kprogramplay.h"
#include "kscenenode.h"
#include "kshow.h"
#include "playmanager.h"
#include "scenerender.h"

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

namespace Ky::Test {

constexpr int kInterval = 40;

constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Green = 0xFF00FF00;
constexpr QRgb Blue = 0xFF0000FF;
constexpr QRgb Black = 0xFF000000;

// Lets the render service's posted events (finished pictures, restore) reach the preview.
inline void Deliver()
{
    QCoreApplication::sendPostedEvents(KShow::instance());
    QCoreApplication::processEvents();
}

// Moves the play time on by ms, as the service's frame clock would.
inline void Step(int ms)
{
    KProgramPlay::StepClock(KShow::instance(), ms, kInterval);
}

// Steps until done() holds, at most limitMs of play time.
template <typename F> bool StepUntil(F done, int limitMs = 20000)
{
    for (int t = 0; t <= limitMs; t += kInterval) {
        if (done())
            return true;
        Step(kInterval);
    }
    return done();
}

// The colour the preview shows at a point now.
inline QRgb Pixel(int x, int y)
{
    Deliver();
    StepRenderer(0);
    const QImage frame = CaptureRenderFrame();
    return frame.valid(x, y) ? frame.pixel(x, y) | 0xFF000000u : 0;
}

class PreviewProject
{
public:
    explicit PreviewProject(const QSize& size, const QPoint& pos = QPoint(0, 0))
    {
        KPluginManager* plugins = KPluginManager::instance();
        screen.reset(qobject_cast<KControllerNode*>(plugins->Create("KY_Screen_Plugin")));
        if (!screen)
            return;
        screen->SetDeviceModel(QStringLiteral("Q741"));
        screen->SetSize(size, QSize(0, 0));
        screen->SetPos(pos);
    }

    ~PreviewProject()
    {
        // As the tree does before a screen leaves it.
        if (screen && KShow::instance())
            KShow::instance()->RemoveNode(screen.get());
    }

    // A loop program of that many passes (fixed-time when seconds > 0); global: marked to be
    // shown beside every other program, as the program panel's check box does.
    KSceneNode* AddProgram(int passes = 1, int seconds = 0, bool global = false)
    {
        auto* program = qobject_cast<KSceneNode*>(
            KPluginManager::instance()->Create("KY_OrdinaryScene_Plugin"));
        program->SetAttribute(QStringLiteral("GlobalScene"), global ? 1 : 0);
        program->SetPlayMode(seconds > 0 ? KSceneNode::PLAY_FIXED_TIME : KSceneNode::PLAY_LOOP);
        program->SetPlayTimes(passes);
        program->SetPlayeTime(seconds);
        program->SetBgMode(KSceneNode::BG_COLOR);
        program->SetBgColor(Qt::black);
        screen->AddChild(program);
        return program;
    }

    KFrameNode* AddArea(KSceneNode* program, const QRect& rect)
    {
        auto* area =
            qobject_cast<KFrameNode*>(KPluginManager::instance()->Create("KY_Frame_Plugin"));
        program->AddChild(area);
        area->SetRect(rect);
        return area;
    }

    // A picture of one colour, shown with that entry effect (at the slowest speed) and held
    // holdTenths tenths of a second.
    KEffectNode* AddPicture(KFrameNode* area, QRgb colour, int holdTenths = 2, int effect = 0)
    {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(colour);
        const QString path = m_dir.filePath(QStringLiteral("p%1.png").arg(++m_files));
        if (!image.save(path, "PNG"))
            return nullptr;
        auto* node =
            qobject_cast<KEffectNode*>(KPluginManager::instance()->Create("KY_Image_Plugin"));
        node->SetFilePath(QStringLiteral("Photo"), path, QString());
        node->SetDispEffect(effect);
        node->SetDispTime(0);
        node->SetClearEffect(0);
        node->SetHoldTime(holdTenths);
        area->AddChild(node);
        return node;
    }

    std::unique_ptr<KControllerNode> screen;

private:
    QTemporaryDir m_dir;
    int m_files = 0;
};

// Gives the program a border of that thickness (a pure-colour pattern); false when no
// pattern has it.
inline bool SetBorder(KFrame* frame, int height)
{
    if (height == 0) {
        frame->SetEnable(false);
        return frame->FrameHeight() == 0;
    }
    frame->SetType(KFrame::Purity);
    frame->SetEnable(true);
    for (int i = 0; i < KFrame::PurityImageList().size(); ++i) {
        frame->SetPurityIndex(i);
        if (frame->FrameHeight() == height)
            return true;
    }
    return false;
}

// Shows node in the preview as the tree's selection does, through the resize round trip when
// the screen has another size than the window.
inline void Select(KNode* node)
{
    KShow::instance()->SelectNodeChang(node);
    Deliver();
    Deliver();
}

// Back to an idle preview between tests.
inline void ResetPreview()
{
    PlayManager::instance()->Stop();
    KShow::instance()->RemoveOrdinaryScene();
    KShow::instance()->RemoveGlobalScene();
    KShow::instance()->SelectNodeChang(nullptr);
    Deliver();
}

} // namespace Ky::Test
