#pragma once

#include "kapppaths.h"
#include "kcore_global.h"
#include "kdevicefiles.h"
#include "kvlcinstance.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QMessageBox>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

class QSettings;
class QWidget;

namespace Ky {

class KNode;

// Directories, persistent settings and small shared services of the application.
// A process-wide singleton, created early at start-up and destroyed at exit, when it writes
// "config.xml" back.
class KCORE_EXPORT KAppConfig : public QObject
{
    Q_OBJECT
public:
    static KAppConfig* instance();
    static void Destroy();

    // The shared settings store on "config.ini" in the data root; valid while the
    // configuration exists.
    static QSettings* s_setting;

    void SetWorkbench(QWidget* workbench) { m_workbench = workbench; }
    QWidget* GetWorkbench() const { return m_workbench; }

    // The directories; see KAppPaths, which needs no configuration object.
    static QString BinDir() { return KAppPaths::BinDir(); }
    static QString AppDir() { return KAppPaths::AppDir(); }
    static QString FactoryDir() { return KAppPaths::FactoryDir(); }
    static QString WorkDir() { return KAppPaths::WorkDir(); }
    static QString SettingDir() { return KAppPaths::SettingDir(); }
    QString PluginConfig() const { return KAppPaths::PluginConfig(); }
    static void MkdirWorkPath(const QString& name) { KAppPaths::MkdirWorkPath(name); }

    static void InitSetting();
    static void ResetSetting();
    bool UsePasswd() const;
    bool AutoLogin() const;

    bool QueryDelete(const QString& text, QWidget* parent);
    int QuerySave(const QString& text, QWidget* parent);

    QString GetLastProjectDir() const;
    void SetLastProjectDir(const QString& path);
    QString GetLastImageFilePath() const;
    void SetLastImageFilePath(const QString& path);
    QStringList GetLastProjectFile() const;
    void SetLastProjectFile(const QStringList& files);
    QString GetFileLastChosePath(const QString& key) const;
    void SetFileLastChosePath(const QString& key, const QString& path);

    QString GetVideoFileMd5(const QString& a, const QString& b) const;
    void WriteVideoFileMd5ToFile(const QString& a, const QString& b, const QString& md5);

    static QString GetUniqueName(const QString& dir, const QString& name, int first)
    {
        return KAppPaths::GetUniqueName(dir, name, first);
    }
    QString GetNodeIdentifier(KNode* parent, const QString& base) const;
    bool GetNameExistence(const QList<KNode*>& nodes, const QString& base, int i) const;
    static QString GetDevType(KNode* node);
    bool SuportCascade(const QString& model) const;
    QString SuportImage() const;
    int RefreshRate() const { return 40; }

    static QString Version();
    static QString SvnNumber();
    static QColor IntToColor(int value);
    static int ColorToInt(const QColor& color);
    static int Get16MultipleWidth(int width);

    // The shared libvlc instance (a libvlc_instance_t*); see KVlcInstance.
    void* GetVLCInstance() { return KVlcInstance::Get(); }
    // Ends leftover transcoder processes ("kymcoder") of the current user.
    static void KillMencoderFfmpag();
    // Controller-side files; see KDeviceFiles.
    static QSize GetScreenSize() { return KDeviceFiles::GetScreenSize(); }
    static bool UsbDirHasVideoFile() { return KDeviceFiles::UsbDirHasVideoFile(); }

    // The options of "config.xml", carried from load to save.
    const QMap<QString, QString>& Options() const { return m_options; }
    // First start after installation: takes the installer's language.
    void OptionInit();

protected:
    KAppConfig();
    ~KAppConfig() override;

private:
    void LoadConfig();
    void SaveConfig();

    QWidget* m_workbench = nullptr;
    QSettings* m_md5Store = nullptr;
    QMap<QString, QString> m_options;

    static KAppConfig* instance_;
};

} // namespace Ky
