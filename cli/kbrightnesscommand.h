#pragma once

#include "kclicommand.h"

namespace Ky::Cli {

// kestrova-cli brightness: reads or sends the brightness plan of a controller on the network.
class KBrightnessCommand : public KCliCommand
{
public:
    QString name() const override { return QStringLiteral("brightness"); }
    QString summary() const override;
    QString help() const override;
    int Run(const QStringList& args, Streams& io) override;
};

} // namespace Ky::Cli
