/*
 * Three tables describe the window's fixed commands: kFixedActions holds one entry per action,
 * kMenus the menu names those entries refer to, and kStoppedOnly the action names tied to the play
 * state. The tables are linked only by matching strings, so a name or menu changed in one table
 * has to be changed wherever it is spelled.
 */
#pragma once

// The main window's fixed actions, menus and play-state rule, as data: what each action is
// called, where it sits, what it calls. The window builds, connects and translates them.

#include <QCoreApplication>
#include <QKeySequence>

namespace Ky::WorkbenchActions {

// Which object an action's slot lives on: Window entries name slots declared on KWorkbench, such
// as New() or Exit(), while Tree entries name slots that KWorkbench does not declare, such as
// Open() or Send().
enum class Target { Window, Tree };

// The fixed actions in menu order. Maintenance actions whose dialogs are still to come are
// listed with ready = false: present, named and translated, but disabled.
struct FixedAction
{
    // The action's key: kStoppedOnly lists actions by this exact string, spelling and case
    // included, such as "save_as" or "DeviceReboot".
    const char* name;
    const char* menu; // nullptr: in no menu
    // A Qt resource path; several entries share one image, as search_setting and server_setting
    // both use system_setting.png.
    const char* icon;
    // QT_TRANSLATE_NOOP only marks the text for extraction and leaves it untranslated here; the
    // context "Ky::KWorkbench" must match the one used when translating at run time, or the lookup
    // finds no translation.
    const char* text;
    // A platform-dependent standard shortcut; UnknownKey leaves the action without one.
    QKeySequence::StandardKey key;
    Target target;
    // Made with SLOT(), so it is a string checked only when the connection is made at run time: a
    // misspelt or missing slot fails then with a warning, not at compile time.
    const char* slot;
    // Every action that kStoppedOnly lists is ready, so no disabled entry also depends on the play
    // state.
    bool ready;
};

// An inline variable, so every file that includes this header shares one array; two entries,
// search_setting and boot_logo, carry a null menu.
inline const FixedAction kFixedActions[] = {
    {"new", "file", ":/images/screen_new.png", QT_TRANSLATE_NOOP("Ky::KWorkbench", "&New"),
     QKeySequence::New, Target::Window, SLOT(New()), true},
    {"open", "file", ":/images/open.png", QT_TRANSLATE_NOOP("Ky::KWorkbench", "&Open"),
     QKeySequence::Open, Target::Tree, SLOT(Open()), true},
    {"save", "file", ":/images/save.png", QT_TRANSLATE_NOOP("Ky::KWorkbench", "&Save"),
     QKeySequence::Save, Target::Tree, SLOT(Save()), true},
    {"save_as", "file", ":/images/saveas.png", QT_TRANSLATE_NOOP("Ky::KWorkbench", "&Save As ..."),
     QKeySequence::SaveAs, Target::Tree, SLOT(SaveAs()), true},
    {"export", "file", ":/images/export.png", QT_TRANSLATE_NOOP("Ky::KWorkbench", "Export"),
     QKeySequence::UnknownKey, Target::Tree, SLOT(Export()), true},
    {"import", "file", ":/images/importpng.png", QT_TRANSLATE_NOOP("Ky::KWorkbench", "Import"),
     QKeySequence::UnknownKey, Target::Tree, SLOT(Import()), true},
    {"exit", "file", ":/images/exit.png", QT_TRANSLATE_NOOP("Ky::KWorkbench", "&Exit"),
     QKeySequence::UnknownKey, Target::Window, SLOT(Exit()), true},
    {"screen_setting", "setting", ":/images/screen_setting.png",
     QT_TRANSLATE_NOOP("Ky::KWorkbench", "Screen Setting"), QKeySequence::UnknownKey,
     Target::Window, SLOT(ScreenSetting()), true},
    {"hardware_setting", "setting", ":/images/hardware_setting.png",
     QT_TRANSLATE_NOOP("Ky::KWorkbench", "Hardware Setting"), QKeySequence::UnknownKey,
     Target::Window, SLOT(HardwareSetting()), false},
    {"system_setting", "setting", ":/images/system_setting.png",
     QT_TRANSLATE_NOOP("Ky::KWorkbench", "System Setting"), QKeySequence::UnknownKey,
     Target::Window, SLOT(OnSysSetting()), false},
    {"search_setting", nullptr, ":/images/system_setting.png",
     QT_TRANSLATE_NOOP("Ky::KWorkbench", "Search Setting"), QKeySequence::UnknownKey,
     Target::Window, SLOT(SearchSetting()), true},
    {"server_setting", "setting", ":/images/system_setting.png",
     QT_TRANSLATE_NOOP("Ky::KWorkbench", "Server Setting"), QKeySequence::UnknownKey,
     Target::Window, SLOT(ON_ServerSetting()), false},
    {"devicebind_setting", "control", ":/images/device_mark.png",
     QT_TRANSLATE_NOOP("Ky::KWorkbench", "Device Bind"), QKeySequence::UnknownKey, Target::Tree,
     SLOT(DeviceAssociate()), true},
    {"boot_logo", nullptr, ":/images/boot_logo.png",
     QT_TRANSLATE_NOOP("Ky::KWorkbench", "Boot Screen"), QKeySequence::UnknownKey, Target::Window,
     SLOT(BootLogo()), false},
    {"bright_setting", "control", ":/images/bright_setting.png",
     QT_TRANSLATE_NOOP("Ky::KWorkbench", "Brightness Setting"), QKeySequence::UnknownKey,
     Target::Window, SLOT(BrightSetting()), true},
    {"timing_setting", "control", ":/images/time.png",
     QT_TRANSLATE_NOOP("Ky::KWorkbench", "Time Correction"), QKeySequence::UnknownKey,
     Target::Window, SLOT(OnTiming()), false},
    {"DeviceReboot", "control", ":/images/update.png",
     QT_TRANSLATE_NOOP("Ky::KWorkbench", "Device Reboot"), QKeySequence::UnknownKey, Target::Window,
     SLOT(DeviceReboot()), false},
    {"send", "control", ":/images/send.png", QT_TRANSLATE_NOOP("Ky::KWorkbench", "Cluster Sending"),
     QKeySequence::UnknownKey, Target::Tree, SLOT(Send()), true},
    {"export_usb", "control", ":/images/hdd_usb.png",
     QT_TRANSLATE_NOOP("Ky::KWorkbench", "Exporting to U-disk"), QKeySequence::UnknownKey,
     Target::Tree, SLOT(ExportUsb()), true},
    {"debug", "control", ":/images/test.png", QT_TRANSLATE_NOOP("Ky::KWorkbench", "Screen Testing"),
     QKeySequence::UnknownKey, Target::Window, SLOT(ScreenTesting()), false},
    {"updateDevName", "control", ":/images/updateDevName.png",
     QT_TRANSLATE_NOOP("Ky::KWorkbench", "Update Device Name"), QKeySequence::UnknownKey,
     Target::Window, SLOT(UpdateDeviceName()), false},
    {"upgrade", "control", ":/images/update.png",
     QT_TRANSLATE_NOOP("Ky::KWorkbench", "Firmware Updating"), QKeySequence::UnknownKey,
     Target::Window, SLOT(Upgrade()), false},
    {"updatemac", "control", ":/images/update.png",
     QT_TRANSLATE_NOOP("Ky::KWorkbench", "Mac Updating"), QKeySequence::UnknownKey, Target::Window,
     SLOT(UpdateMac()), false},
    {"fixedip", "control", ":/images/fixedip.png",
     QT_TRANSLATE_NOOP("Ky::KWorkbench", "Device Network Information"), QKeySequence::UnknownKey,
     Target::Window, SLOT(FixedIP()), false},
    {"about", "help", ":/images/about.png", QT_TRANSLATE_NOOP("Ky::KWorkbench", "About"),
     QKeySequence::UnknownKey, Target::Window, SLOT(OnAbout()), true},
};

// Each non-null menu field above names one of these; no entry names "language", so none of the
// fixed actions lands in that menu.
inline constexpr const char* kMenus[] = {"file", "setting", "control", "language", "help"};

// Actions that open, save or change the project; usable only while the preview is stopped.
inline constexpr const char* kStoppedOnly[] = {"screen_setting", "new",    "open",   "save",
                                               "export",         "import", "save_as"};

} // namespace Ky::WorkbenchActions
