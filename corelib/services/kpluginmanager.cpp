/*
 * Keeps the process-wide registry of node and controller plug-ins. instance() creates it on first
 * use and loads each library in the plug-in directory plus plug-ins linked into the executable,
 * recording every attempt, loaded or refused, in m_records. Sort then applies PluginConfig.xml's
 * Index, Priority and Default per type, orders m_all by priority then index, and splits it by
 * level and by whether a plug-in overrides new files. Lookups by type return the first match in
 * that order. Destroy calls AppQuit on each plug-in and then deletes their root objects.
 */
#include "kpluginmanager.h"

#include "icontrollerplugin.h"
#include "inodeclient.h"
#include "inodeplugin.h"
#include "kappconfig.h"
#include "kcontrollernode.h"
#include "klogging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPluginLoader>
#include <QXmlStreamReader>

#include <algorithm>

namespace Ky {

KPluginManager* KPluginManager::instance_ = nullptr;

namespace {
int DecimalAttribute(const QXmlStreamAttributes& attributes, const char* name)
{
    // Base 10 only; an absent or non-numeric attribute gives 0.
    return attributes.value(QLatin1String(name)).toInt(nullptr, 10);
}
} // namespace

KPluginManager::KPluginManager() = default;

KPluginManager::~KPluginManager() = default;

KPluginManager* KPluginManager::instance()
{
    if (!instance_) {
        instance_ = new KPluginManager;
        // Load runs inside the first call, so the first caller pays for scanning the plug-in
        // directory and reading the configuration.
        instance_->Load();
    }
    return instance_;
}

void KPluginManager::Destroy()
{
    if (!instance_)
        return;
    // Every plug-in gets AppQuit before any root object is deleted, so none is told to quit after
    // another is already gone.
    for (INodePlugin* plugin : std::as_const(instance_->m_all))
        plugin->AppQuit();
    // The root objects are the plug-ins; they go in the all list's order, like AppQuit.
    for (INodePlugin* plugin : std::as_const(instance_->m_all))
        delete instance_->m_rootOf.value(plugin);
    delete instance_;
    instance_ = nullptr;
}

QString KPluginManager::PluginSuffix()
{
#if defined(Q_OS_WIN)
    return QStringLiteral(".dll");
#elif defined(Q_OS_MACOS)
    return QStringLiteral(".dylib");
#else
    return QStringLiteral(".so");
#endif
}

QString KPluginManager::Directory()
{
    return QDir::cleanPath(KAppPaths::PluginDir());
}

void KPluginManager::Load()
{
    const QString dir = Directory();
    if (QFileInfo(dir).isDir())
        LoadDirectory(dir);
    else
        qCWarning(lcPlugins).noquote() << "can't enter plugins dir!NO plugin Load!" << dir;
    // Plug-ins linked into the executable itself (tests, single-file builds). Other static
    // plug-ins (the toolkit's own) are not ours to list.
    for (QObject* root : QPluginLoader::staticInstances()) {
        // Static instances have no path, which Admit's debug line reports as the executable.
        KPluginRecord record;
        if (Admit(root, &record))
            AddRecord(record);
    }
    // Sort runs only after both sources are admitted, so it sees every record.
    Sort();
}

void KPluginManager::LoadDirectory(const QString& dir)
{
    // Sorted by name so that equal priorities resolve the same way on every machine.
    const QStringList names = QDir(dir).entryList(QDir::Files, QDir::Name);
    for (const QString& name : names) {
        // The platform suffix is matched case-sensitively at the very end, so on Linux
        // "libfoo.so.1" or "FOO.SO" is skipped.
        if (!name.endsWith(PluginSuffix(), Qt::CaseSensitive))
            continue;
        KPluginRecord record;
        record.path = dir + QLatin1Char('/') + name;
        QPluginLoader loader(record.path);
        if (QObject* root = loader.instance()) {
            // Checked before Admit, which records the root; a library that resolves to an already
            // admitted root is not unloaded, because that would pull out code an admitted plug-in
            // still runs.
            const bool seen = m_roots.contains(root);
            if (!Admit(root, &record) && !seen)
                loader.unload(); // nothing of it is used
        } else {
            // A library that fails to load still gets a record, with the loader's error as its
            // reason.
            record.state = KPluginRecord::Refused;
            record.reason = QStringLiteral("cannot be loaded: %1").arg(loader.errorString());
            qCWarning(lcPlugins).noquote()
                << QStringLiteral("Lode [%1], Error[%2]").arg(record.path, loader.errorString());
        }
        // Each file with the suffix adds exactly one record, whether admitted or refused.
        AddRecord(record);
    }
}

bool KPluginManager::Admit(QObject* root, KPluginRecord* record)
{
    // Refused is preset so every early return leaves the record marked refused.
    record->state = KPluginRecord::Refused;
    if (!root)
        return false;
    if (m_roots.contains(root)) {
        record->reason = QStringLiteral("the same library as a plug-in loaded before");
        qCWarning(lcPlugins).noquote() << record->path << record->reason;
        return false;
    }
    // A controller plug-in also is a node plug-in; look for the wider interface first so a
    // plug-in that declares both keeps its controller role.
    INodePlugin* plugin = nullptr;
    if (auto* controller = qobject_cast<IControllerPlugin*>(root)) {
        m_controllers.append(controller);
        plugin = controller;
        record->controller = true;
    } else {
        plugin = qobject_cast<INodePlugin*>(root);
    }
    if (!plugin) {
        record->reason =
            QStringLiteral("offers neither the node plug-in interface (%1) nor the "
                           "controller plug-in interface (%2)")
                .arg(QStringLiteral(KY_NODE_PLUGIN_IID), QStringLiteral(KY_CONTROLLER_PLUGIN_IID));
        qCWarning(lcPlugins).noquote() << record->path << record->reason;
        return false;
    }
    // These three are appended together; m_rootOf lets Destroy find the object to delete for each
    // plug-in in m_all.
    m_all.append(plugin);
    m_roots.append(root);
    m_rootOf.insert(plugin, root);
    record->state = KPluginRecord::Loaded;
    record->plugin = plugin;
    record->type = plugin->type();
    record->name = plugin->name();
    record->level = plugin->level();
    qCDebug(lcPlugins).noquote() << "loaded" << record->type << "from"
                                 << (record->path.isEmpty() ? QStringLiteral("the executable")
                                                            : record->path);
    return true;
}

void KPluginManager::AddRecord(const KPluginRecord& record)
{
    // The stored index is the position the record is about to take; refused records have no
    // plug-in and are reachable only through m_records.
    if (record.plugin)
        m_recordOf.insert(record.plugin, m_records.size());
    m_records.append(record);
}

const KPluginRecord* KPluginManager::RecordOf(const INodePlugin* plugin) const
{
    const qsizetype index = m_recordOf.value(plugin, -1);
    // The pointer goes into m_records, and appending to a QList may move its elements, so it
    // should not be kept across AddRecord.
    return index < 0 ? nullptr : &m_records.at(index);
}

void KPluginManager::ReadConfig(const QString& path)
{
    // Owner read permission is added first so a file shipped without it can still be opened.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ReadOwner);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        // Every start element at any depth is taken as a type name, so the document's root element
        // applies only if some plug-in has that type.
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString type = reader.name().toString();
        const QXmlStreamAttributes attributes = reader.attributes();
        // The file configures a type: every plug-in declaring it gets the values.
        for (KPluginRecord& record : m_records) {
            // Refused records are skipped; if a type appears twice, the later element's values
            // win.
            if (record.state != KPluginRecord::Loaded || record.type != type)
                continue;
            record.index = DecimalAttribute(attributes, "Index");
            record.priority = DecimalAttribute(attributes, "Priority");
            record.defaultFlag = DecimalAttribute(attributes, "Default");
        }
    }
    if (reader.hasError())
        qCWarning(lcPlugins).noquote() << path << "is damaged:" << reader.errorString();
}

void KPluginManager::Sort()
{
    // The data root's copy wins over the default shipped beside the executable.
    const QString own = KAppConfig::AppDir() + QStringLiteral("PluginConfig.xml");
    ReadConfig(QFileInfo::exists(own) ? own
                                      : KAppConfig::BinDir() + QStringLiteral("PluginConfig.xml"));
    // RecordOf is non-null here because every plug-in in m_all got a record via AddRecord.
    // stable_sort keeps load order (file name, then static plug-ins) on ties. Example: A(priority
    // 1, index 5) and B(priority 1, index 2) give B before A; C(priority 0) precedes both.
    std::stable_sort(m_all.begin(), m_all.end(), [this](INodePlugin* a, INodePlugin* b) {
        const KPluginRecord* ra = RecordOf(a);
        const KPluginRecord* rb = RecordOf(b);
        if (ra->priority != rb->priority)
            return ra->priority < rb->priority;
        return ra->index < rb->index;
    });
    for (INodePlugin* plugin : std::as_const(m_all)) {
        // A plug-in whose level matches none of these cases stays only in m_all, where type
        // lookups still find it.
        switch (plugin->level()) {
        case LEVEL_PROGRAM:
            m_programs.append(plugin);
            break;
        case LEVEL_AREA:
            m_areas.append(plugin);
            break;
        case LEVEL_CONTENT:
            m_contents.append(plugin);
            break;
        default:
            break;
        }
        if (plugin->OverrideNewFile())
            m_override.append(plugin);
    }
}

INodePlugin* KPluginManager::GetPlugin(const QString& type) const
{
    if (type.isEmpty())
        return nullptr;
    // The first match in sorted order is returned, so among plug-ins sharing a type the one with
    // the lowest Priority, then Index, answers every by-type call below.
    for (INodePlugin* plugin : m_all) {
        if (plugin->type() == type)
            return plugin;
    }
    return nullptr;
}

bool KPluginManager::HavePlugin(const QString& type) const
{
    return GetPlugin(type) != nullptr;
}

KNode* KPluginManager::Create(const QString& type) const
{
    INodePlugin* plugin = GetPlugin(type);
    return plugin ? plugin->Create() : nullptr;
}

QIcon KPluginManager::GetIcon(const QString& type) const
{
    INodePlugin* plugin = GetPlugin(type);
    return plugin ? plugin->icon() : QIcon();
}

INodeClient* KPluginManager::GetClient(KNode* node) const
{
    if (!node)
        return nullptr;
    INodePlugin* plugin = GetPlugin(node->Type());
    INodeClient* client = plugin ? plugin->GetClient() : nullptr;
    // A null client means no plug-in for the type or one without a client; in both cases SetNode
    // is skipped.
    if (client)
        client->SetNode(node);
    return client;
}

IContentRender* KPluginManager::GetAreaRender(KNode* node) const
{
    INodePlugin* plugin = node ? GetPlugin(node->Type()) : nullptr;
    return plugin ? plugin->CreateAreaRender(node) : nullptr;
}

IFrameRender* KPluginManager::GetFrameRender(KNode* node) const
{
    INodePlugin* plugin = node ? GetPlugin(node->Type()) : nullptr;
    return plugin ? plugin->CreateFrameRender(node) : nullptr;
}

IControllerPlugin* KPluginManager::GetControllerPlugin(const QString& type) const
{
    if (type.isEmpty())
        return nullptr;
    for (IControllerPlugin* plugin : m_controllers) {
        if (plugin->type() == type)
            return plugin;
    }
    return nullptr;
}

bool KPluginManager::SuportController(const QString& pluginType,
                                      const QString& controllerType) const
{
    INodePlugin* plugin = GetPlugin(pluginType);
    return plugin && plugin->SuportController(controllerType);
}

IControllerPlugin* KPluginManager::ControllerOf(KNode* node, QString* model) const
{
    // The controller is found through the node's screen node: its Type names the controller
    // plug-in, and its device model is passed to the capability queries.
    KControllerNode* screen = node ? node->GetScreenNode() : nullptr;
    if (!screen)
        return nullptr;
    *model = screen->GetDeviceModel();
    return GetControllerPlugin(screen->Type());
}

bool KPluginManager::SuportAlphaBlend(KNode* node) const
{
    QString model;
    IControllerPlugin* controller = ControllerOf(node, &model);
    // Without a controller the node is taken to allow alpha blending and audio, and to need no
    // transcoding.
    return controller ? controller->SuportAlphaBlend(model) : true;
}

bool KPluginManager::SuportAudio(KNode* node) const
{
    QString model;
    IControllerPlugin* controller = ControllerOf(node, &model);
    return controller ? controller->SuportAudio(model) : true;
}

bool KPluginManager::NeedTranscoding(KNode* node) const
{
    QString model;
    IControllerPlugin* controller = ControllerOf(node, &model);
    return controller ? controller->NeedTranscoding(model) : false;
}

void KPluginManager::AppQuit()
{
    for (INodePlugin* plugin : std::as_const(m_all))
        plugin->AppQuit();
}

void KPluginManager::D3DLoseDevice()
{
    for (INodePlugin* plugin : std::as_const(m_all))
        plugin->D3DLoseDevice();
}

} // namespace Ky
