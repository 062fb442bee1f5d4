/*
 * Drives the shared program panel through its named child widgets and checks that edits reach the
 * bound KSceneNode and that node changes reach the widgets. init builds a fresh screen with one
 * program and binds the panel by calling GetClient. cleanup saves a screenshot and unbinds the
 * panel before the screen and its programs are destroyed. Calling GetClient with another program
 * rebinds the same widget, which several slots use to switch programs. Prompt stands in for the
 * colour and file choosers: Script queues one answer for the next prompt, and Records keeps every
 * prompt that was asked.
 */
#include "inodeclient.h"
#include "kcontrollernode.h"
#include "kframe.h"
#include "kpluginmanager.h"
#include "kprompt.h"
#include "kscenenode.h"
#include "ktestmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>

#include <memory>

using namespace Ky;

namespace {
const QString kProgram = QStringLiteral("KY_OrdinaryScene_Plugin");
} // namespace

// The program panel, as the host gets it: through the plug-in manager, bound to a program.
class TestScenePanel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void cleanupTestCase() { KPluginManager::Destroy(); }

    void showsTheBoundProgram();
    void editsReachTheProgram();
    void followsChangesMadeElsewhere();
    void backgroundColourAndPicture();
    void border();
    void rebindingLeavesThePreviousProgramAlone();
    void globalCheckBoxMarksTheFirstProgram();

private:
    KSceneNode* NewProgram();
    // Looks a widget up by object name anywhere under the panel; a miss returns null and logs the
    // name, so a renamed widget is easy to spot.
    template <class T> T* Find(const char* name)
    {
        T* child = m_panel ? m_panel->findChild<T*>(QLatin1String(name)) : nullptr;
        if (!child)
            qWarning("no %s", name);
        return child;
    }

    std::unique_ptr<KControllerNode> m_screen;
    // m_program and m_panel are not owned here; the panel belongs to the plug-in manager.
    KSceneNode* m_program = nullptr;
    QWidget* m_panel = nullptr;
};

KSceneNode* TestScenePanel::NewProgram()
{
    auto* program = qobject_cast<KSceneNode*>(KPluginManager::instance()->Create(kProgram));
    // The program joins the test's screen straight away, so it has a controller above it as in a
    // real project.
    m_screen->AddChild(program);
    return program;
}

void TestScenePanel::init()
{
    // Clears scripted answers and recorded prompts, so prompt counts in one slot are not skewed by
    // another.
    Prompt::Reset();
    // Built directly rather than through the plug-in manager, and given a 128 by 64 size.
    m_screen = std::make_unique<KControllerNode>();
    m_screen->SetSize(QSize(128, 64), QSize(0, 0));
    m_program = NewProgram();
    QVERIFY(m_program);
    // GetClient binds the panel to this program; the widget it hands out is shared by all
    // programs, so slots rebind it rather than create a new one.
    INodeClient* client = KPluginManager::instance()->GetClient(m_program);
    QVERIFY(client);
    m_panel = client->ClientWidget();
}

void TestScenePanel::cleanup()
{
    Test::SaveScreenshot(m_panel, QStringLiteral("scene_panel"));
    // Unbinding before the screen is reset keeps the shared panel from holding a program that is
    // about to be deleted.
    KPluginManager::instance()->GetClient(m_program)->SetNode(nullptr);
    m_screen.reset();
    m_panel = nullptr;
}

void TestScenePanel::showsTheBoundProgram()
{
    KSceneNode* other = NewProgram();
    other->SetPlayMode(KSceneNode::PLAY_FIXED_TIME);
    // 3725 seconds is 1 hour, 2 minutes and 5 seconds, the time checked below.
    other->SetPlayeTime(3725);
    other->SetPlayTimes(4);
    other->SetBgMode(KSceneNode::BG_IMAGE);
    other->SetBgImage(QStringLiteral("/pictures/sky.png"));
    other->SetAlpha(200);
    other->SetSpaceStartTime(QTime(8, 30));
    other->SetSpaceStopTime(QTime(17, 45, 10));
    other->SetAttribute(QStringLiteral("Wednesday"), 1);
    other->SetAttribute(QStringLiteral("Sunday"), 1);
    other->SetAttribute(QStringLiteral("UseSpacifiled"), 1);
    other->SetDateEnable(12, QStringLiteral("1"));
    // Rebinds the one panel to the other program; m_panel still points at the same widget.
    KPluginManager::instance()->GetClient(other);

    QCOMPARE(Find<QComboBox>("PlayMode")->currentIndex(), int(KSceneNode::PLAY_FIXED_TIME));
    QCOMPARE(Find<QTimeEdit>("PlayeTime")->time(), QTime(1, 2, 5));
    QVERIFY(Find<QTimeEdit>("PlayeTime")->isEnabled());
    // In fixed-time mode the repeat count is disabled, and in picture mode the colour button is
    // too.
    QVERIFY(!Find<QSpinBox>("PlayTimes")->isEnabled());
    QCOMPARE(Find<QComboBox>("BgMode")->currentIndex(), int(KSceneNode::BG_IMAGE));
    QCOMPARE(Find<QLineEdit>("BgImage")->text(), QStringLiteral("/pictures/sky.png"));
    QVERIFY(!Find<QPushButton>("BgColor")->isEnabled());
    QCOMPARE(Find<QSpinBox>("Alpha")->value(), 200);
    QCOMPARE(Find<QTimeEdit>("SpaceStartTime")->time(), QTime(8, 30));
    QCOMPARE(Find<QTimeEdit>("SpaceStopTime")->time(), QTime(17, 45, 10));
    QVERIFY(Find<QCheckBox>("Wednesday")->isChecked());
    QVERIFY(Find<QCheckBox>("Sunday")->isChecked());
    QVERIFY(!Find<QCheckBox>("Monday")->isChecked());
    QVERIFY(Find<QGroupBox>("UseSpacifiled")->isChecked());
    // SetDateEnable(12, "1") checks Month_12, while months never set stay unchecked.
    QVERIFY(Find<QCheckBox>("Month_12")->isChecked());
    QVERIFY(!Find<QCheckBox>("Month_1")->isChecked());
    // Showing a program writes nothing back.
    QCOMPARE(other->GetPlayTimes(), 4);
    QCOMPARE(other->GetAttribute(QStringLiteral("Monday")), QString());
}

void TestScenePanel::editsReachTheProgram()
{
    Find<QComboBox>("PlayMode")->setCurrentIndex(KSceneNode::PLAY_FIXED_TIME);
    // The combo writes the play mode as a text attribute: FixedTime here, LoopTime below.
    QCOMPARE(m_program->GetAttribute(QStringLiteral("PlayMode")), QStringLiteral("FixedTime"));
    Find<QTimeEdit>("PlayeTime")->setTime(QTime(0, 1, 30));
    // 0:01:30 is stored as 90 seconds.
    QCOMPARE(m_program->GetFixedTime(), 90);
    Find<QComboBox>("PlayMode")->setCurrentIndex(KSceneNode::PLAY_LOOP);
    QCOMPARE(m_program->GetAttribute(QStringLiteral("PlayMode")), QStringLiteral("LoopTime"));
    Find<QSpinBox>("PlayTimes")->setValue(3);
    QCOMPARE(m_program->GetPlayTimes(), 3);

    Find<QSpinBox>("Alpha")->setValue(128);
    QCOMPARE(m_program->Alpha(), 128);
    Find<QTimeEdit>("SpaceStartTime")->setTime(QTime(6, 0));
    Find<QTimeEdit>("SpaceStopTime")->setTime(QTime(22, 15));
    // Times are stored as hh:mm:ss text, so 6:00 becomes 06:00:00.
    QCOMPARE(m_program->GetAttribute(QStringLiteral("SpaceStartTime")), QStringLiteral("06:00:00"));
    QCOMPARE(m_program->GetAttribute(QStringLiteral("SpaceStopTime")), QStringLiteral("22:15:00"));
    Find<QCheckBox>("Saturday")->setChecked(true);
    // Saturday maps to week index 5.
    QCOMPARE(m_program->GetWeekCheck(5), 1);
    Find<QCheckBox>("Saturday")->setChecked(false);
    // Unchecking writes 0 instead of clearing the attribute.
    QCOMPARE(m_program->GetAttribute(QStringLiteral("Saturday")), QStringLiteral("0"));
    Find<QGroupBox>("UseSpacifiled")->setChecked(true);
    QCOMPARE(m_program->GetUseSpacifiled(), 1);
    Find<QCheckBox>("Month_3")->setChecked(true);
    QCOMPARE(m_program->GetDateEnable(3), QStringLiteral("1"));
    Find<QCheckBox>("Month_3")->setChecked(false);
    QCOMPARE(m_program->GetDateEnable(3), QStringLiteral("0"));
    // Month 4 was never touched, so it has no value at all.
    QCOMPARE(m_program->GetDateEnable(4), QString());
}

void TestScenePanel::followsChangesMadeElsewhere()
{
    m_program->SetAlpha(77);
    QCOMPARE(Find<QSpinBox>("Alpha")->value(), 77);
    m_program->SetPlayMode(KSceneNode::PLAY_FIXED_TIME);
    // Index 1 is the fixed-time entry, and switching to it disables the repeat count.
    QCOMPARE(Find<QComboBox>("PlayMode")->currentIndex(), 1);
    QVERIFY(!Find<QSpinBox>("PlayTimes")->isEnabled());
    m_program->SetAttribute(QStringLiteral("Friday"), 1);
    QVERIFY(Find<QCheckBox>("Friday")->isChecked());
    m_program->SetBgMode(KSceneNode::BG_COLOR);
    m_program->SetBgColor(QColor(10, 20, 30));
    // The tooltip shows the colour in hex: 10, 20 and 30 become 0a, 14 and 1e.
    QCOMPARE(qobject_cast<QPushButton*>(Find<QPushButton>("BgColor"))->toolTip(),
             QStringLiteral("#0a141e"));
}

void TestScenePanel::backgroundColourAndPicture()
{
    m_program->SetBgMode(KSceneNode::BG_COLOR);
    auto* colour = Find<QPushButton>("BgColor");
    QVERIFY(colour->isEnabled());
    // The click below consumes this queued answer as the chosen colour.
    Prompt::Script(QColor(200, 100, 50));
    colour->click();
    QCOMPARE(m_program->BgColor(), QColor(200, 100, 50));
    colour->click(); // nothing scripted: the chooser was cancelled
    QCOMPARE(m_program->BgColor(), QColor(200, 100, 50));
    // Both clicks were recorded, the cancelled one included.
    QCOMPARE(Prompt::Records().size(), 2);
    QCOMPARE(Prompt::Records().at(0).kind, Prompt::Kind::Color);

    Find<QComboBox>("BgMode")->setCurrentIndex(KSceneNode::BG_IMAGE);
    QCOMPARE(m_program->BgMode(), int(KSceneNode::BG_IMAGE));
    // Picture mode disables the colour button.
    QVERIFY(!colour->isEnabled());
    auto* browse = Find<QPushButton>("BgImageBrowse");
    Prompt::Script(QStringLiteral("/media/back.jpg"));
    browse->click();
    // The chosen file is stored as the BgImage file path and also shown in the line edit.
    QCOMPARE(m_program->GetFilePath(QStringLiteral("BgImage")),
             QStringList{QStringLiteral("/media/back.jpg")});
    QCOMPARE(Find<QLineEdit>("BgImage")->text(), QStringLiteral("/media/back.jpg"));
    browse->click(); // cancelled: the picture stays
    QCOMPARE(m_program->GetFirstFile(QStringLiteral("BgImage")), QStringLiteral("/media/back.jpg"));
    const Prompt::Record asked = Prompt::Records().last();
    QCOMPARE(asked.kind, Prompt::Kind::OpenFile);
    QCOMPARE(asked.text, QStringLiteral("/media")); // starts beside the current picture
    QVERIFY(asked.filter.contains(QLatin1String("*.png")));
}

void TestScenePanel::border()
{
    auto* group = Find<QGroupBox>("Border");
    auto* family = Find<QComboBox>("FrameType");
    auto* pattern = Find<QComboBox>("FramePattern");
    auto* colour = Find<QPushButton>("PurityColor");
    // A new program starts with no border.
    QVERIFY(!group->isChecked());

    group->setChecked(true);
    QVERIFY(m_program->Enable());
    // When the border is first enabled, the pattern combo lists the motley family.
    QCOMPARE(pattern->count(), KFrame::MotleyImageList().size());
    pattern->setCurrentIndex(20);
    QCOMPARE(m_program->MotleyIndex(), 20);
    // The colour button stays off for motley patterns and turns on once purity is chosen.
    QVERIFY(!colour->isEnabled());

    family->setCurrentIndex(KFrame::Purity);
    QCOMPARE(m_program->FrameType(), int(KFrame::Purity));
    QCOMPARE(pattern->count(), KFrame::PurityImageList().size());
    // Changing family refills the pattern list and selects that family's stored index.
    QCOMPARE(pattern->currentIndex(), m_program->PurityIndex());
    QVERIFY(colour->isEnabled());
    pattern->setCurrentIndex(3);
    QCOMPARE(m_program->PurityIndex(), 3);
    QCOMPARE(m_program->MotleyIndex(), 20); // each family keeps its own choice
    Prompt::Script(QColor(Qt::green));
    colour->click();
    // PurityColor is held as an integer, so it is read back as an unsigned RGBA value before
    // comparing.
    QCOMPARE(QColor::fromRgba(quint32(m_program->PurityColor())), QColor(Qt::green));

    auto* effect = Find<QComboBox>("FrameEffect");
    QCOMPARE(effect->count(), KFrame::EffectList().size());
    effect->setCurrentIndex(2);
    QCOMPARE(m_program->Effect(), 2);
    Find<QSpinBox>("FrameSpeed")->setValue(5);
    QCOMPARE(m_program->Speed(), 5);

    // The screen shrinks below what the border leaves room for: the program drops it.
    m_program->SetEnable(false);
    // Clearing the flag from the program side unchecks the group, and SetType then refills the
    // family and pattern combos.
    QVERIFY(!group->isChecked());
    m_program->SetType(KFrame::Tricolor);
    QCOMPARE(family->currentIndex(), int(KFrame::Tricolor));
    QCOMPARE(pattern->count(), KFrame::TricolorImageList().size());
}

void TestScenePanel::rebindingLeavesThePreviousProgramAlone()
{
    KSceneNode* first = m_program;
    KSceneNode* second = NewProgram();
    first->SetAlpha(10);
    second->SetAlpha(20);
    KPluginManager::instance()->GetClient(second);
    // On rebinding, the panel picked up the second program's alpha.
    QCOMPARE(Find<QSpinBox>("Alpha")->value(), 20);

    Find<QSpinBox>("Alpha")->setValue(30);
    Find<QGroupBox>("Border")->setChecked(true);
    QCOMPARE(second->Alpha(), 30);
    QCOMPARE(first->Alpha(), 10);
    // Checking the border changed the second program only.
    QVERIFY(!first->Enable());
    first->SetAlpha(99); // the panel no longer listens to the first program
    QCOMPARE(Find<QSpinBox>("Alpha")->value(), 30);

    // The bound program goes away: the panel must not touch it afterwards.
    m_screen->RemoveChild(second);
    delete second;
    // After the deletion, panel edits must reach neither the deleted program nor the first one,
    // whose alpha stays at 99.
    Find<QSpinBox>("Alpha")->setValue(40);
    Find<QGroupBox>("Border")->setChecked(false);
    QCOMPARE(first->Alpha(), 99);
}

// The check box writes "GlobalScene", and the program then answers GlobalScene(); a later
// program of the screen cannot be made global (the play manager would never show it).
void TestScenePanel::globalCheckBoxMarksTheFirstProgram()
{
    auto* global = Find<QCheckBox>("cbGlobal");
    QVERIFY(global);
    QVERIFY(!m_program->GlobalScene());
    QVERIFY(!global->isChecked());
    QVERIFY(global->isEnabled());
    // The click lands 4 pixels in from the left at half the box height, on the indicator; each
    // click toggles the attribute between 1 and 0.
    QTest::mouseClick(global, Qt::LeftButton, {}, QPoint(4, global->height() / 2));
    QCOMPARE(m_program->GetAttribute(QStringLiteral("GlobalScene")), QStringLiteral("1"));
    QVERIFY(m_program->GlobalScene());
    QTest::mouseClick(global, Qt::LeftButton, {}, QPoint(4, global->height() / 2));
    QCOMPARE(m_program->GetAttribute(QStringLiteral("GlobalScene")), QStringLiteral("0"));
    QVERIFY(!m_program->GlobalScene());

    // Set elsewhere (a project read from disk): the box follows.
    m_program->SetAttribute(QStringLiteral("GlobalScene"), 1);
    QVERIFY(global->isChecked());

    KSceneNode* second = NewProgram();
    // Rebinding to a later program of the screen clears and disables the box, and that program
    // stays non-global.
    KPluginManager::instance()->GetClient(second);
    QVERIFY(!global->isChecked());
    QVERIFY(!global->isEnabled());
    QVERIFY(!second->GlobalScene());
}

KESTROVA_TEST_MAIN(TestScenePanel)
#include "tst_scenepanel.moc"
