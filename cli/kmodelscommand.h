#pragma once

#include "kclicommand.h"

namespace Ky::Cli {

// kestrova-cli models: the controller models the installed controller plug-ins offer.
class KModelsCommand : public KCliCommand
{
public:
    QString name() const override { return QStringLiteral("models"); }
    QString summary() const override;
    QString help() const override;
    int Run(const QStringList& args, Streams& io) override;
};

} // namespace Ky::Cli
