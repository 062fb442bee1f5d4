#pragma once

#include "kcore_global.h"
#include "kresult.h"
#include "ksendfileinfo.h"

#include <QList>
#include <QString>

namespace Ky {

class KModel;
class KNode;

// The one way a screen becomes a send set, for the network as for a disk: every node is
// prepared for output first (NodeAlready: a picture too large for the controller gets the
// scaled duplicate that is sent in its place), then KModel::Generator writes the media under
// their digests and "config.boo" into dir and appends one entry per file to files.
// Fails, with files as it was, when screen is not a screen, a node cannot be prepared, or
// generating fails.
KCORE_EXPORT KStatus PrepareAndGenerateScreen(KModel& model, KNode* screen, const QString& dir,
                                              QList<KSendFileInfo>& files);

} // namespace Ky
