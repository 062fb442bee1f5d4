#pragma once

#include "kclicommand.h"

namespace Ky::Cli {

// kestrova-cli send: generates a project's send set and sends it to controllers.
class KSendCommand : public KCliCommand
{
public:
    QString name() const override { return QStringLiteral("send"); }
    QString summary() const override;
    QString help() const override;
    int Run(const QStringList& args, Streams& io) override;
};

} // namespace Ky::Cli
