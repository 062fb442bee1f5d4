#pragma once

#include <QIcon>
#include <QImage>

#include <functional>

namespace Ky::PluginArt {

enum class Kind { Screen, Program, Area };

// The icon of a node kind, drawn at run time. Empty without a GUI application, since
// pixmaps need one.
QIcon KindIcon(Kind kind);
// The same drawing as a plain image, usable anywhere.
QImage KindImage(Kind kind, int size);
// An icon of a drawing made at 16, 32 and 48 pixels. Empty without a GUI application.
QIcon DrawnIcon(const std::function<QImage(int size)>& draw);

} // namespace Ky::PluginArt
