/*
 * Builds the preview's context menu and owns its actions: five play commands and one action per
 * size preset. Each action is tagged with a dynamic property holding its command, so a shared slot
 * can tell senders apart through PlayCommandOf and PresetOf. Translate sets every text, and Update
 * enables the actions for a given play status.
 */
#include "kshowmenu.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace Ky {

namespace {

// Names of the dynamic properties. An action without them yields an invalid QVariant and so -1.
const char* const kPlayRole = "kestrova_play_command";
const char* const kPresetRole = "kestrova_size_preset";

// Uses the Ky::KShow context, so these strings share one translation context with the preview
// window's tr() calls.
QString Text(const char* source)
{
    return QCoreApplication::translate("Ky::KShow", source);
}

} // namespace

KShowMenu::KShowMenu(QWidget* parent) : QObject(parent)
{
    // The menus are parented to the widget and the actions to this object, so Qt deletes them with
    // their parents and the destructor needs no body.
    m_menu = new QMenu(parent);
    m_position = new QMenu(m_menu);
    m_size = new QMenu(m_menu);
    const auto play = [this](PlayCommand command) {
        auto* action = new QAction(this);
        action->setProperty(kPlayRole, int(command));
        return action;
    };
    m_play = play(Play);
    m_pause = play(Pause);
    m_stop = play(Stop);
    m_previous = play(PlayPrevious);
    m_next = play(PlayNext);
    // Presets up to ToBottom only place the area and go under Window Position. The rest change its
    // size.
    for (int i = 0; i < KSizePreset::PresetCount; ++i) {
        m_presets[i] = new QAction(this);
        m_presets[i]->setProperty(kPresetRole, i);
        (i <= KSizePreset::ToBottom ? m_position : m_size)->addAction(m_presets[i]);
    }
    m_menu->addAction(m_play);
    m_menu->addAction(m_pause);
    m_menu->addAction(m_stop);
    m_menu->addAction(m_next);
    m_menu->addAction(m_previous);
    m_menu->addMenu(m_position);
    m_menu->addMenu(m_size);
    Translate();
}

KShowMenu::~KShowMenu() = default;

void KShowMenu::Translate()
{
    m_play->setText(Text("Play"));
    m_pause->setText(Text("Pause"));
    m_stop->setText(Text("Stop"));
    m_position->setTitle(Text("Window Position"));
    // Entry i labels m_presets[i], so the array follows the Preset enum order. QT_TRANSLATE_NOOP
    // only marks strings; the translation happens in Text().
    static const char* const presets[KSizePreset::PresetCount] = {
        QT_TRANSLATE_NOOP("Ky::KShow", "Middle"),
        QT_TRANSLATE_NOOP("Ky::KShow", "Horizontally Middle"),
        QT_TRANSLATE_NOOP("Ky::KShow", "Vertically Middle"),
        QT_TRANSLATE_NOOP("Ky::KShow", "To Left"),
        QT_TRANSLATE_NOOP("Ky::KShow", "To Right"),
        QT_TRANSLATE_NOOP("Ky::KShow", "To Top"),
        QT_TRANSLATE_NOOP("Ky::KShow", "To Bootom"),
        QT_TRANSLATE_NOOP("Ky::KShow", "Full Screen"),
        QT_TRANSLATE_NOOP("Ky::KShow", "Horizontally Full Screen"),
        QT_TRANSLATE_NOOP("Ky::KShow", "Horizontally 1/2"),
        QT_TRANSLATE_NOOP("Ky::KShow", "Horizontally 1/3"),
        QT_TRANSLATE_NOOP("Ky::KShow", "Horizontally 1/4"),
        QT_TRANSLATE_NOOP("Ky::KShow", "Vertically Full Screen"),
        QT_TRANSLATE_NOOP("Ky::KShow", "Vertically1/2"),
        QT_TRANSLATE_NOOP("Ky::KShow", "Vertically1/3"),
        QT_TRANSLATE_NOOP("Ky::KShow", "Vertically1/4"),
    };
    for (int i = 0; i < KSizePreset::PresetCount; ++i)
        m_presets[i]->setText(Text(presets[i]));
    m_size->setTitle(Text("Window Size"));
    m_previous->setText(Text("Play Previous"));
    m_next->setText(Text("Play Next"));
}

void KShowMenu::Update(int playStatus, bool screenHasPrograms, bool areaSelected)
{
    // At status 2, only Play (with programs) and, with an area selected, the presets are on. At 1,
    // Play, Stop, Next and Previous are on. At 0, Pause, Stop, Next and Previous are on.
    m_play->setEnabled(playStatus != 0 && screenHasPrograms);
    m_pause->setEnabled(playStatus == 0);
    m_stop->setEnabled(playStatus != 2);
    m_next->setEnabled(m_stop->isEnabled());
    m_previous->setEnabled(m_stop->isEnabled());
    const bool editing = areaSelected && !m_stop->isEnabled();
    m_position->setEnabled(editing);
    m_size->setEnabled(editing);
    // Disables the submenu's entry in the parent menu too, so the entry itself shows as
    // unavailable.
    m_position->menuAction()->setEnabled(editing);
    m_size->menuAction()->setEnabled(editing);
}

QAction* KShowMenu::playAction(PlayCommand command) const
{
    switch (command) {
    case Play:
        return m_play;
    case Pause:
        return m_pause;
    case Stop:
        return m_stop;
    case PlayNext:
        return m_next;
    case PlayPrevious:
        return m_previous;
    case PlayCommandCount:
        break;
    }
    return nullptr;
}

QAction* KShowMenu::presetAction(KSizePreset::Preset preset) const
{
    // Out-of-range values give null instead of indexing past the array.
    return preset >= 0 && preset < KSizePreset::PresetCount ? m_presets[preset] : nullptr;
}

int KShowMenu::PlayCommandOf(const QObject* action)
{
    const QVariant value = action ? action->property(kPlayRole) : QVariant();
    // Returns the tag set in the constructor, or -1 for a null or untagged sender.
    return value.isValid() ? value.toInt() : -1;
}

int KShowMenu::PresetOf(const QObject* action)
{
    const QVariant value = action ? action->property(kPresetRole) : QVariant();
    return value.isValid() ? value.toInt() : -1;
}

} // namespace Ky
