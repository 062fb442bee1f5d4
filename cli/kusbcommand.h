#pragma once

#include "kclicommand.h"

namespace Ky::Cli {

// kestrova-cli usb: writes a project's U-disk export into a directory (a mounted disk).
class KUsbCommand : public KCliCommand
{
public:
    QString name() const override { return QStringLiteral("usb"); }
    QString summary() const override;
    QString help() const override;
    int Run(const QStringList& args, Streams& io) override;
};

} // namespace Ky::Cli
