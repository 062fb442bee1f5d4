/*
 * Checks that a node is a screen ready for output, then has the model generate its files into the
 * given directory, else returns a translated failure.
 */
#include "kscreenoutput.h"

#include "klogging.h"
#include "kmodel.h"
#include "knode.h"

#include <QCoreApplication>

namespace Ky {

namespace {

QString tr(const char* text)
{
    // Texts are looked up under the "Ky::KScreenOutput" translation context.
    return QCoreApplication::translate("Ky::KScreenOutput", text);
}

} // namespace

KStatus PrepareAndGenerateScreen(KModel& model, KNode* screen, const QString& dir,
                                 QList<KSendFileInfo>& files)
{
    if (!screen || screen->Level() != LEVEL_SCREEN)
        return KStatus::failure(tr("Nothing to generate."));
    // NodeAlready checks the whole screen subtree and stops at the first node not ready.
    if (!screen->NodeAlready()) {
        qCWarning(lcModel) << "screen not ready for output" << screen->name();
        return KStatus::failure(
            tr("The screen \"%1\" is not ready for output.").arg(screen->name()));
    }
    return model.Generator(screen, dir, files);
}

} // namespace Ky
