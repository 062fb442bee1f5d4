#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace Ky {

class KControllerNode;
class KExportUsb;
class KNode;
class KTreeWidget;

// The file commands of the project tree: open, save, save as, close, import, export and
// adding media files. Every question and failure goes to the operator through Prompt, once,
// with the cause the model gave.
class KTreeCommands
{
    Q_DECLARE_TR_FUNCTIONS(Ky::KTreeWidget)

public:
    explicit KTreeCommands(KTreeWidget* tree);
    ~KTreeCommands();
    KTreeCommands(const KTreeCommands&) = delete;
    KTreeCommands& operator=(const KTreeCommands&) = delete;

    void Open();
    void Open(const QStringList& files);
    void Save();
    void SaveAs();
    void OnClose();
    bool CanClose();
    void Import();
    void Export();
    void AddSourceFile();
    void AddSourceFiles(const QStringList& files);
    // Opens the send dialog for every screen, or only the current one, leaving out screens
    // whose media are still being prepared (the operator is asked first).
    void Send(bool currentOnly);
    // Opens the device association dialog on the current screen.
    void DeviceAssociate();
    // Lists the removable disks and opens the U-disk dialog for the current screen.
    void ExportUsb();
    KExportUsb* ExportUsbDialog() const { return m_exportUsb; }

    // Keeps only the associated devices of model ("<model>-..." IDs).
    static void KeepDevicesOf(KControllerNode* screen, const QString& model);
    // Removes the nodes below screen whose kind model does not support.
    void DropUnsupported(KControllerNode* screen, const QString& model);

    // The media files the nodes below node name that are not on disk, in tree order.
    static QStringList MissingMedia(KNode* node);

private:
    void ConnectExportToGenerator();
    KControllerNode* CurrentScreen() const;
    KControllerNode* ScreenWithPath(const QString& path) const;
    // Writes screen to its file; tells the operator why when that fails.
    bool SaveScreen(KControllerNode* screen);
    // Asks whether to save a changed screen; false when the operator cancelled or the save
    // failed (then the screen stays open and changed).
    bool OfferSave(KControllerNode* screen, const QString& question);
    // Reads one project file; tells the operator what went wrong or is missing.
    KControllerNode* OpenOne(const QString& path);
    void CheckOpenedScreen(KControllerNode* screen);
    // The area new contents go into, starting from the current node.
    KNode* TargetForContents();

    KTreeWidget* m_tree;
    KExportUsb* m_exportUsb = nullptr; // created once, reused by every export
};

} // namespace Ky
