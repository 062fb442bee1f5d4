#pragma once

#include "kclicommand.h"

namespace Ky::Cli {

// kestrova-cli plugins: what became of every plug-in file, loaded or refused and why.
class KPluginsCommand : public KCliCommand
{
public:
    QString name() const override { return QStringLiteral("plugins"); }
    QString summary() const override;
    QString help() const override;
    int Run(const QStringList& args, Streams& io) override;
};

} // namespace Ky::Cli
