#pragma once

#include <QString>
#include <QStringList>

namespace Ky {

// What a later start hands to the running instance. A start without projects sends the empty
// text (the running instance only comes to the front); a start with projects, as the file
// manager makes when a project file is opened, sends their absolute paths.
namespace StartMessage {

// The message for these projects: empty without any, else a JSON object {"open": [paths]}.
// Relative paths are made absolute against the current directory, which the running
// instance does not share. Takes as many projects, in order, as fit into maxLength characters
// (a frame of the single-instance channel has a bound) and reports how many in *taken.
QString Encode(const QStringList& files, int maxLength, int* taken = nullptr);
// The projects a message asks to open; empty for the empty text and for anything that is not
// such an object (a message from another program version, or garbage).
QStringList Files(const QString& message);

} // namespace StartMessage

} // namespace Ky
