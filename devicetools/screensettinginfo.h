#pragma once

#include <QMetaType>
#include <QString>

namespace Ky {

// What the new-screen dialog hands back: the controller model and the size and position of a
// screen, and the found controller it was copied from, if any.
struct ScreenSettingInfo
{
    QString model;
    int width = -1;
    int height = -1;
    int x = 0;
    int y = 0;
    QString device_id;
    QString device_name;
    bool editing = false; // describes a screen that exists already
    QString plugin_type;  // type() of the controller plug-in that offers the model
};

} // namespace Ky

Q_DECLARE_METATYPE(Ky::ScreenSettingInfo)
