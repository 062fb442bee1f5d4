#pragma once

#include <QByteArray>

struct ST_HwConfig;

namespace Ky {

// Carries out a document's save request on the controller side: the document with its Action
// emptied goes to the panel files (SaveHwConfig), the sending-card settings of the corrected
// record to "config/send_card_cfg.xml". Nothing is written without a controller root.
void StoreSavedDocument(const QByteArray& document, ST_HwConfig& config, unsigned int netCard);

} // namespace Ky
