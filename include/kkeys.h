#pragma once

#include <QLatin1StringView>

// Names that project files and several parts of the program share: the kinds' type names
// and the attribute, list and row keys more than one kind reads. Written once here so that
// a file written by one part is read by the others under the same name.
namespace Ky {

// Type names of the node kinds ("Type" of a project file's `Node` elements).
namespace Kinds {
inline constexpr QLatin1StringView Screen("KY_Screen_Plugin");
inline constexpr QLatin1StringView Program("KY_OrdinaryScene_Plugin");
inline constexpr QLatin1StringView Area("KY_Frame_Plugin");
inline constexpr QLatin1StringView Image("KY_Image_Plugin");
inline constexpr QLatin1StringView Anim("KY_Anim_Plugin");
inline constexpr QLatin1StringView Text("KY_Text_Plugin");
inline constexpr QLatin1StringView Video("KY_Video_Plugin");
} // namespace Kinds

namespace Keys {
// Attributes every node may carry.
inline constexpr QLatin1StringView Name("__NAME__");
inline constexpr QLatin1StringView Guid("__GUID__");
// Position and size (screens, areas) and opacity (programs, areas, contents).
inline constexpr QLatin1StringView X("X");
inline constexpr QLatin1StringView Y("Y");
inline constexpr QLatin1StringView Width("Width");
inline constexpr QLatin1StringView Height("Height");
inline constexpr QLatin1StringView Alpha("Alpha");
// Screens.
inline constexpr QLatin1StringView DeviceModel("DeviceModel");
inline constexpr QLatin1StringView FileNotImport("FileNotImport");
// The lists that name media files, and the keys of their rows.
inline constexpr QLatin1StringView FileList("__FileList__");
inline constexpr QLatin1StringView HtmlImagePathList("__HtmlImagePathList__");
inline constexpr QLatin1StringView FileKey("FileKey");
inline constexpr QLatin1StringView FileName("FileName");
inline constexpr QLatin1StringView Md5("MD5");
} // namespace Keys

} // namespace Ky
