#pragma once

#include "kclicommand.h"

namespace Ky::Cli {

// kestrova-cli devices: the controllers that answer the device search.
class KDevicesCommand : public KCliCommand
{
public:
    QString name() const override { return QStringLiteral("devices"); }
    QString summary() const override;
    QString help() const override;
    int Run(const QStringList& args, Streams& io) override;
};

} // namespace Ky::Cli
