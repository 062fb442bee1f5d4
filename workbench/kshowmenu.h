#pragma once

#include "ksizepreset.h"
#include "kworkbench_global.h"

#include <QObject>

class QAction;
class QMenu;
class QWidget;

namespace Ky {

// The preview window's right-click menu: the play commands, then a "Window Position" and a
// "Window Size" submenu with the area presets. Each action carries its command in data().
class KWORKBENCH_EXPORT KShowMenu : public QObject
{
    Q_OBJECT
public:
    enum PlayCommand { Play, Pause, Stop, PlayNext, PlayPrevious, PlayCommandCount };

    explicit KShowMenu(QWidget* parent);
    ~KShowMenu() override;

    // Texts in the current language (context "Ky::KShow").
    void Translate();
    // Enables what fits the play status (0 playing, 1 paused, 2 stopped): play when not
    // playing and the screen has a program, pause while playing, stop, next and previous while
    // not stopped; the presets only while stopped and an area is selected.
    void Update(int playStatus, bool screenHasPrograms, bool areaSelected);

    QMenu* menu() const { return m_menu; }
    QMenu* positionMenu() const { return m_position; }
    QMenu* sizeMenu() const { return m_size; }
    QAction* playAction(PlayCommand command) const;
    QAction* presetAction(KSizePreset::Preset preset) const;

    // The command of an action of this menu, -1 for others.
    static int PlayCommandOf(const QObject* action);
    static int PresetOf(const QObject* action);

private:
    QAction* m_play = nullptr;
    QAction* m_pause = nullptr;
    QAction* m_stop = nullptr;
    QMenu* m_position = nullptr;
    QAction* m_presets[KSizePreset::PresetCount] = {};
    QMenu* m_size = nullptr;
    QAction* m_previous = nullptr;
    QAction* m_next = nullptr;
    QMenu* m_menu = nullptr;
};

} // namespace Ky
