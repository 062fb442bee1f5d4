#pragma once

#include "kworkbench_global.h"

#include "kresult.h"
#include "ksendfileinfo.h"

#include <QList>
#include <QString>
#include <QThread>

#include <functional>

namespace Ky {

class KModel;
class KNode;

// Builds the file sets that leave the program, away from the GUI thread: for a send, one
// directory per screen under the factory directory; for a disk, one screen into a directory,
// then the copy onto the disk. The object lives in its own thread (it moves itself there), so
// every slot reached through a queued connection runs there, one request at a time. It owns
// none of the lists and screens it is given; they must outlive the request and must not
// change until the answer arrives.
class KWORKBENCH_EXPORT KGenerator : public QThread
{
    Q_OBJECT

public:
    // Takes the disk off the system after the copy; the disk code supplies it. Gets the
    // target directory, answers why it failed.
    using Ejector = std::function<KStatus(const QString& to_dir)>;

    static KGenerator* instance();
    // The generator if one was made, without making one (for teardown).
    static KGenerator* existing() { return instance_; }
    static void Destroy();

    void set_model(KModel* model) { m_model = model; }
    KModel* model() const { return m_model; }
    // Called on the generator's thread after each copy to a disk; none: nothing is ejected.
    void SetEjector(Ejector ejector) { m_ejector = std::move(ejector); }

public Q_SLOTS:
    // Send generation: factory directory cleared, then screen i into factory/screen<i>/ and
    // its list file_lists[i]; entries that are not screens are skipped (the index counts).
    void Generator(QList<Ky::KNode*>* screens, QList<QList<Ky::KSendFileInfo>*>* file_lists);
    // One screen into path (emptied first), for a disk.
    void Generator(QString path, Ky::KNode* screen, QList<Ky::KSendFileInfo>* file_list);
    // Copies the listed files into to_dir as <digest>.<suffix>, then ejects the disk.
    void Generator(QList<Ky::KSendFileInfo>* file_list, QString to_dir);

Q_SIGNALS:
    // After each screen of a send generation; status says why it has no set.
    void GeneratorDirFinish(Ky::KNode* screen, QList<Ky::KSendFileInfo>* file_list,
                            Ky::KStatus status);
    // After a one-screen generation.
    void GeneratorDirFinish(Ky::KStatus status);
    // After the copy onto a disk and its ejection.
    void ExportFinish(Ky::KStatus status);
    // Bytes of each file copied onto the disk.
    void CopyByte(int bytes);

private:
    KGenerator();
    ~KGenerator() override;

    // Readies the screen's media (duplicates in the sizes the controller needs) and writes
    // its set into dir.
    KStatus GenerateScreen(KNode* screen, const QString& dir, QList<KSendFileInfo>& files);

    KModel* m_model = nullptr;
    Ejector m_ejector;
    static KGenerator* instance_;
};

} // namespace Ky
