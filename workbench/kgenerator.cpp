/*
 * Does the generator's work on its own thread: send generation writes one set per screen under the
 * factory directory, disk generation writes one screen into a given directory, and disk export
 * copies a file list onto the disk and then ejects it. Each request ends in exactly one finish
 * signal carrying a KStatus, emitted once per screen for a send. The caller must set the model
 * first, because GenerateScreen fails without one.
 */
#include "kgenerator.h"

#include "kappconfig.h"
#include "kcontrollernode.h"
#include "kdiskcopy.h"
#include "kfileutil.h"
#include "klogging.h"
#include "kmodel.h"
#include "knode.h"
#include "kscreenoutput.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace Ky {

// Made lazily by instance() and cleared again by Destroy(), so a later instance() call builds a
// fresh generator.
KGenerator* KGenerator::instance_ = nullptr;

KGenerator* KGenerator::instance()
{
    if (!instance_)
        instance_ = new KGenerator;
    return instance_;
}

void KGenerator::Destroy()
{
    delete instance_;
    instance_ = nullptr;
}

// Registers the pointer and status types that the queued slots and signals carry, so Qt can queue
// them between threads.
KGenerator::KGenerator()
{
    // The requests and answers cross threads by queued connections.
    qRegisterMetaType<Ky::KStatus>("Ky::KStatus");
    qRegisterMetaType<Ky::KNode*>("Ky::KNode*");
    qRegisterMetaType<QList<Ky::KNode*>*>("QList<Ky::KNode*>*");
    qRegisterMetaType<QList<Ky::KSendFileInfo>*>("QList<Ky::KSendFileInfo>*");
    qRegisterMetaType<QList<QList<Ky::KSendFileInfo>*>*>("QList<QList<Ky::KSendFileInfo>*>*");
    // The QThread object moves itself into the thread it starts, so slots reached through queued
    // connections run in that thread's event loop rather than on the GUI thread.
    moveToThread(this);
    start(QThread::InheritPriority);
}

KGenerator::~KGenerator()
{
    // Ends the event loop and blocks until the thread has stopped, so no slot is still running
    // when the members are destroyed.
    quit();
    wait();
}

KStatus KGenerator::GenerateScreen(KNode* screen, const QString& dir, QList<KSendFileInfo>& files)
{
    // The screen is still named in the message, so screen must not be null here.
    if (!m_model)
        return KStatus::failure(tr("No project to generate %1 from.").arg(screen->name()));
    return PrepareAndGenerateScreen(*m_model, screen, dir, files);
}

void KGenerator::Generator(QList<KNode*>* screens, QList<QList<KSendFileInfo>*>* file_lists)
{
    if (!screens || !file_lists)
        return;
    // The whole factory directory is removed and made again, so sets from an earlier send never
    // mix with this one; a mkpath failure is only printed and generation carries on.
    const QString factory = KAppConfig::FactoryDir();
    removeDirectory(factory);
    if (!QDir().mkpath(factory))
        std::printf("[%s::%s::%d]mkpath error!\n", __FILE__, "Ky::KGenerator::Generator", __LINE__);
    // The index i picks both the list and the screen<i> directory, so skipped entries leave gaps:
    // with screens [A, area, B], B goes to screen2/ and uses file_lists[2].
    for (int i = 0; i < screens->size(); ++i) {
        KNode* screen = screens->at(i);
        if (!screen || screen->Level() != LEVEL_SCREEN)
            continue;
        QList<KSendFileInfo>* files = i < file_lists->size() ? file_lists->at(i) : nullptr;
        KStatus status;
        // With no list for this index, the signal still fires, with a null list and a failure
        // status.
        if (!files) {
            status = KStatus::failure(tr("No file list for %1.").arg(screen->name()));
        } else {
            files->clear();
            if (m_model)
                m_model->Save(screen, KAppConfig::WorkDir() + QStringLiteral("default.boo"));
            status = GenerateScreen(screen, factory + QStringLiteral("screen%1/").arg(i), *files);
        }
        if (!status)
            qCWarning(lcCore) << "send set of" << screen->name() << "failed:" << status.error();
        Q_EMIT GeneratorDirFinish(screen, files, status);
    }
}

void KGenerator::Generator(QString path, KNode* screen, QList<KSendFileInfo>* file_list)
{
    if (!screen || !file_list)
        return;
    file_list->clear();
    removeDirectory(path);
    QDir().mkpath(path);
    Q_EMIT GeneratorDirFinish(GenerateScreen(screen, path, *file_list));
}

void KGenerator::Generator(QList<KSendFileInfo>* file_list, QString to_dir)
{
    // The copy reports progress through CopyByte from this thread; the byte count is clamped to
    // INT_MAX to fit the signal's int.
    KStatus status =
        file_list ? KDiskCopy::CopySet(*file_list, to_dir,
                                       [this](qint64 bytes) {
                                           Q_EMIT CopyByte(int(qMin<qint64>(bytes, INT_MAX)));
                                       })
                  : KStatus::failure(tr("Nothing to copy to %1.").arg(to_dir));
    // The disk goes off the system even after a failed copy, as the operator expects it to.
    if (m_ejector) {
        const KStatus ejected = m_ejector(to_dir);
        // A failed ejection replaces the status only when the copy succeeded, so a copy error is
        // never hidden by an ejection error.
        if (status && !ejected)
            status = ejected;
    }
    Q_EMIT ExportFinish(status);
}

} // namespace Ky
