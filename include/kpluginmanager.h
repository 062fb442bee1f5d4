#pragma once

#include "kcore_global.h"
#include "kpluginrecord.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>

class QObject;

namespace Ky {

class IContentRender;
class IControllerPlugin;
class IFrameRender;
class INodeClient;
class INodePlugin;
class KNode;

// The registry of node and controller plug-ins. Loads every plug-in of BinDir/plugins (and
// the plug-ins linked in statically) once, orders them by "PluginConfig.xml" and answers
// lookups by type name, level and node. Keeps a record of every plug-in file it met, loaded or
// refused, with the reason.
class KCORE_EXPORT KPluginManager
{
public:
    static KPluginManager* instance();
    static void Destroy();

    INodePlugin* GetPlugin(const QString& type) const;
    bool HavePlugin(const QString& type) const;
    KNode* Create(const QString& type) const;
    QIcon GetIcon(const QString& type) const;
    INodeClient* GetClient(KNode* node) const;
    IContentRender* GetAreaRender(KNode* node) const;
    IFrameRender* GetFrameRender(KNode* node) const;

    IControllerPlugin* GetControllerPlugin(const QString& type) const;
    QList<IControllerPlugin*> GetControllerPlugin() const { return m_controllers; }
    QList<INodePlugin*> GetScenePlugin() const { return m_programs; }
    QList<INodePlugin*> GetFramePlugin() const { return m_areas; }
    QList<INodePlugin*> GetContentPlugin() const { return m_contents; }
    QList<INodePlugin*> GetOverrideNewFilePlugin() const { return m_override; }
    QList<INodePlugin*> AllPlugins() const { return m_all; }

    // One record per plug-in file of the directory (in name order), then the plug-ins linked
    // in. Refused files stay listed with their reason.
    const QList<KPluginRecord>& Records() const { return m_records; }
    // The record of a loaded plug-in (its priority, index and default flag), or null.
    const KPluginRecord* RecordOf(const INodePlugin* plugin) const;

    bool SuportController(const QString& pluginType, const QString& controllerType) const;
    bool SuportAlphaBlend(KNode* node) const;
    bool SuportAudio(KNode* node) const;
    bool NeedTranscoding(KNode* node) const;

    void AppQuit();
    void D3DLoseDevice();

    // The file name suffix of loadable plug-in libraries on this platform (case-sensitive).
    static QString PluginSuffix();
    // The directory the plug-ins are loaded from: "plugins" below the executable's directory.
    static QString Directory();

private:
    KPluginManager();
    ~KPluginManager();

    void Load();
    void LoadDirectory(const QString& dir);
    bool Admit(QObject* root, KPluginRecord* record);
    void AddRecord(const KPluginRecord& record);
    void Sort();
    void ReadConfig(const QString& path);
    IControllerPlugin* ControllerOf(KNode* node, QString* model) const;

    QList<IControllerPlugin*> m_controllers;
    QList<INodePlugin*> m_areas;
    QList<INodePlugin*> m_programs;
    QList<INodePlugin*> m_contents;
    QList<INodePlugin*> m_override;
    QList<INodePlugin*> m_all;
    QList<QObject*> m_roots;
    QHash<INodePlugin*, QObject*> m_rootOf;
    QList<KPluginRecord> m_records;
    QHash<const INodePlugin*, qsizetype> m_recordOf; // index into m_records

    static KPluginManager* instance_;
};

} // namespace Ky
