/*
 * Holds the application's configuration as a lazily created singleton: a shared INI settings
 * object for prompts, recent paths and server defaults, a separate INI store of file digests, and
 * the language list and options read from config.xml. Construction makes the data directories and
 * opens both stores, then runs LoadConfig, OptionInit and InitSetting in that order. Destruction
 * writes config.xml back from the translation state and the merged options, then syncs and deletes
 * the settings. The free functions only parse config.xml into a ConfigFile.
 */
#include "kappconfig.h"

#include "kcontrollernode.h"
#include "klang.h"
#include "klogging.h"
#include "knode.h"
#include "kosprocess.h"
#include "kprompt.h"
#include "ktranslation.h"
#include "kvlcinstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Ky {

// Created by instance() on first use and cleared by Destroy(), so a later instance() rereads every
// file.
KAppConfig* KAppConfig::instance_ = nullptr;
// Static and null outside the instance's lifetime; BoolSetting checks for that.
QSettings* KAppConfig::s_setting = nullptr;

namespace {

const QString kLastChosePathOrganisation = QStringLiteral("FileLastChosePath.ini");

// False when there is no settings object, the key is absent, or its value does not convert to
// true.
bool BoolSetting(const char* key)
{
    return KAppConfig::s_setting && KAppConfig::s_setting->value(QLatin1String(key)).toBool();
}

// What one "config.xml" holds.
struct ConfigFile
{
    bool hasLanguage = false; // a Language element was read
    QString defaultLanguage;  // its "Default", empty when absent
    QList<KLang> languages;   // complete LangItems, in file order
    // Option text keyed by Name; a repeated Name keeps the last value read.
    QMap<QString, QString> options;
};

void ReadOption(QXmlStreamReader& reader, ConfigFile& config)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    // An Option without a Name is skipped whole; otherwise only its own text is kept and any child
    // elements are ignored.
    if (!attributes.hasAttribute(QLatin1String("Name"))) {
        reader.skipCurrentElement();
        return;
    }
    const QString name = attributes.value(QLatin1String("Name")).toString();
    config.options.insert(name, reader.readElementText(QXmlStreamReader::SkipChildElements));
}

void ReadLangElement(QXmlStreamReader& reader, ConfigFile& config)
{
    config.hasLanguage = true;
    config.defaultLanguage = reader.attributes().value(QLatin1String("Default")).toString();
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("LangItem")) {
            reader.skipCurrentElement();
            continue;
        }
        const QXmlStreamAttributes a = reader.attributes();
        // A LangItem lacking any of Name, File or NSISLanguage is dropped; every item is then
        // skipped to its end, so the loop reaches the next sibling.
        if (a.hasAttribute(QLatin1String("Name")) && a.hasAttribute(QLatin1String("File")) &&
            a.hasAttribute(QLatin1String("NSISLanguage"))) {
            config.languages.append({a.value(QLatin1String("Name")).toString(),
                                     a.value(QLatin1String("File")).toString(),
                                     a.value(QLatin1String("NSISLanguage")).toString()});
        }
        reader.skipCurrentElement();
    }
}

// False when the file cannot be opened. What was read before a syntax error is kept.
bool ReadConfigFile(const QString& path, ConfigFile& config)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd() && !reader.hasError()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Application is entered rather than skipped, so that its Option and Language children are
        // reached.
        if (reader.name() == QLatin1String("Application"))
            continue;
        if (reader.name() == QLatin1String("Option"))
            ReadOption(reader, config);
        else if (reader.name() == QLatin1String("Language"))
            ReadLangElement(reader, config);
        else
            reader.skipCurrentElement();
    }
    if (reader.hasError())
        qCWarning(lcCore, "Cannot read %s: %s (line %lld)", qPrintable(path),
                  qPrintable(reader.errorString()), reader.lineNumber());
    // A syntax error only logs; the caller still gets true along with whatever was read.
    return true;
}

} // namespace

KAppConfig::KAppConfig()
{
    // The data directories are made, with any missing parents, before anything is read.
    QDir().mkpath(FactoryDir());
    QDir().mkpath(WorkDir());
    s_setting = new QSettings(AppDir() + QStringLiteral("config.ini"), QSettings::IniFormat);
    m_md5Store =
        new QSettings(AppDir() + QStringLiteral("outputpath/Md5Config.ini"), QSettings::IniFormat);
    // LoadConfig must come before OptionInit, which matches the installer code against the
    // language list that LoadConfig fills.
    LoadConfig();
    OptionInit();
    InitSetting();
}

KAppConfig::~KAppConfig()
{
    delete m_md5Store;
    m_md5Store = nullptr;
    KVlcInstance::Release();
    // config.xml is written from the translation state first; the settings are synced, deleted and
    // nulled last.
    SaveConfig();
    s_setting->sync();
    delete s_setting;
    s_setting = nullptr;
}

KAppConfig* KAppConfig::instance()
{
    if (!instance_)
        instance_ = new KAppConfig;
    return instance_;
}

void KAppConfig::Destroy()
{
    delete instance_;
    instance_ = nullptr;
}

void KAppConfig::InitSetting()
{
    if (!s_setting)
        return;
    // Only missing keys are written, so values the user changed survive each start.
    const auto setDefault = [](const char* key, const QVariant& value) {
        if (!s_setting->contains(QLatin1String(key)))
            s_setting->setValue(QLatin1String(key), value);
    };
    setDefault("DeletePrompt", true);
    setDefault("SavePrompt", true);
    setDefault("UsePasswd", true);
    setDefault("ServerIP", QStringLiteral("server.kestrova.example"));
    setDefault("ServerPort", 8989);
}

void KAppConfig::ResetSetting()
{
    if (!s_setting)
        return;
    // Every key is removed, including FirstTime and the server entries, and only the three prompt
    // and password flags are restored; InitSetting is not rerun here.
    s_setting->clear();
    s_setting->setValue(QStringLiteral("SavePrompt"), true);
    s_setting->setValue(QStringLiteral("DeletePrompt"), true);
    s_setting->setValue(QStringLiteral("UsePasswd"), true);
}

bool KAppConfig::UsePasswd() const
{
    return BoolSetting("UsePasswd");
}

bool KAppConfig::AutoLogin() const
{
    return BoolSetting("AutoLogin");
}

bool KAppConfig::QueryDelete(const QString& text, QWidget* parent)
{
    // With the prompt turned off, or with no settings object, deletion is allowed without asking.
    if (!BoolSetting("DeletePrompt"))
        return true;
    const auto answer =
        Prompt::Warning(parent, tr("Warning"), text, QMessageBox::Ok | QMessageBox::Cancel);
    return answer == QMessageBox::Ok;
}

int KAppConfig::QuerySave(const QString& text, QWidget* parent)
{
    // Without a prompt the answer is Yes; otherwise it is the button chosen, with Yes as the
    // default.
    if (!BoolSetting("SavePrompt"))
        return QMessageBox::Yes;
    return Prompt::Warning(parent, tr("Warning"), text,
                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                           QMessageBox::Yes);
}

QString KAppConfig::GetLastProjectDir() const
{
    return s_setting->value(QStringLiteral("LastProjectDir")).toString();
}

void KAppConfig::SetLastProjectDir(const QString& path)
{
    // Only the containing directory is kept, so "/data/show/main.prj" stores "/data/show".
    s_setting->setValue(QStringLiteral("LastProjectDir"), QFileInfo(path).absolutePath());
}

QString KAppConfig::GetLastImageFilePath() const
{
    return s_setting->value(QStringLiteral("LastImageFilePath")).toString();
}

void KAppConfig::SetLastImageFilePath(const QString& path)
{
    s_setting->setValue(QStringLiteral("LastImageFilePath"), path);
}

QStringList KAppConfig::GetLastProjectFile() const
{
    return s_setting->value(QStringLiteral("LastProjectFile")).toStringList();
}

void KAppConfig::SetLastProjectFile(const QStringList& files)
{
    s_setting->setValue(QStringLiteral("LastProjectFile"), files);
}

QString KAppConfig::GetFileLastChosePath(const QString& key) const
{
    // These paths live in a separate per-user native store under the LASTCHOSEPATH group, not in
    // config.ini.
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, kLastChosePathOrganisation,
                    QString());
    // A stored path of two characters or fewer counts as none.
    const QString path = store.value(QStringLiteral("LASTCHOSEPATH/") + key).toString();
    // Nothing worth keeping yet: start in the home directory.
    return path.size() > 2 ? path : QDir::homePath() + QLatin1Char('/');
}

void KAppConfig::SetFileLastChosePath(const QString& key, const QString& path)
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, kLastChosePathOrganisation,
                    QString());
    store.beginGroup(QStringLiteral("LASTCHOSEPATH"));
    store.setValue(key, path);
    store.endGroup();
}

QString KAppConfig::GetVideoFileMd5(const QString& a, const QString& b) const
{
    // The key is a followed directly by b inside the FILEMD5 group, the same key that
    // WriteVideoFileMd5ToFile writes.
    return m_md5Store->value(QStringLiteral("FILEMD5/") + a + b).toString();
}

void KAppConfig::WriteVideoFileMd5ToFile(const QString& a, const QString& b, const QString& md5)
{
    m_md5Store->beginGroup(QStringLiteral("FILEMD5"));
    m_md5Store->setValue(a + b, md5);
    m_md5Store->endGroup();
}

QString KAppConfig::GetNodeIdentifier(KNode* parent, const QString& base) const
{
    // For a frame plugin parent, returns base plus the first number from 1 to 99 that no child
    // uses, so children "Text1" and "Text2" give "Text3". Any other parent, a parent with no
    // children, or all 99 numbers taken give base + "1".
    if (parent && parent->Type() == QLatin1String("KY_Frame_Plugin")) {
        for (int i = 1; i <= 99; ++i) {
            if (GetNameExistence(parent->children(), base, i))
                return base + QString::number(i);
        }
    }
    return base + QStringLiteral("1");
}

bool KAppConfig::GetNameExistence(const QList<KNode*>& nodes, const QString& base, int i) const
{
    // True means no node bears base plus i; an empty list gives false, which sends
    // GetNodeIdentifier to its base + "1" fallback.
    if (nodes.isEmpty())
        return false;
    const QString name = base + QString::number(i);
    for (const KNode* node : nodes) {
        if (node->name() == name)
            return false;
    }
    return true;
}

QString KAppConfig::GetDevType(KNode* node)
{
    // Empty when the node is null or has no screen node.
    KControllerNode* screen = node ? node->GetScreenNode() : nullptr;
    return screen ? screen->GetDeviceModel() : QString();
}

bool KAppConfig::SuportCascade(const QString& model) const
{
    return model.startsWith(QLatin1String("Q74"), Qt::CaseSensitive);
}

QString KAppConfig::SuportImage() const
{
    return QStringLiteral("*.gif *.jpg *.jpeg *.png *.bmp *.tiff *.pbm *.pgm *.ppm *.xbm *.xpm");
}

QString KAppConfig::Version()
{
    return QStringLiteral("3.1.4.0");
}

QString KAppConfig::SvnNumber()
{
    return QStringLiteral("2381");
}

QColor KAppConfig::IntToColor(int value)
{
    // Red is the low byte, green the next and blue the third; ColorToInt reverses it, so red 1,
    // green 2, blue 3 gives 1 + 512 + 196608 = 197121 and back.
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

int KAppConfig::ColorToInt(const QColor& color)
{
    return color.red() + color.green() * 256 + color.blue() * 65536;
}

int KAppConfig::Get16MultipleWidth(int width)
{
    // Non-negative widths round up to a multiple of 16 (17 gives 32, 32 stays 32); negative ones
    // round toward zero (-17 gives -16).
    return width >= 0 ? (width + 15) / 16 * 16 : -(-width / 16 * 16);
}

void KAppConfig::KillMencoderFfmpag()
{
    KOsProcess::KillByName(QStringLiteral("kymcoder"));
}

void KAppConfig::OptionInit()
{
    // Runs only while FirstTime is exactly "True", and sets it to "False" at the end, so it runs
    // once.
    if (s_setting->value(QStringLiteral("FirstTime")).toString() != QLatin1String("True"))
        return;
    const QSettings installer(KAppPaths::InstallerLanguageFile(), QSettings::IniFormat);
    const QString code = installer.value(QStringLiteral("Install/Language")).toString();
    qCDebug(lcCore) << "NSIS_language:" << code;
    for (const KLang& lang : std::as_const(*KTranslation::instance()->languages())) {
        qCDebug(lcCore) << "NSIS_language:" << lang.nsisLanguage << "lang_file:" << lang.file
                        << "lang_name:" << lang.name;
        // Each language whose NSISLanguage equals the installer's code is stored as "lang", so
        // with several matches the last wins; with none, "lang" is left as it was.
        if (lang.nsisLanguage == code)
            s_setting->setValue(QStringLiteral("lang"), lang.name);
    }
    s_setting->setValue(QStringLiteral("FirstTime"), QStringLiteral("False"));
}

void KAppConfig::LoadConfig()
{
    // The language list comes from the file shipped beside the executable, so that languages a
    // later package adds appear; the user's copy in the data root contributes only the choices:
    // the default language and the options (over the shipped ones). Without a shipped file the
    // user's copy is all there is.
    const QString userPath = AppDir() + QStringLiteral("config.xml");
    const bool separate =
        QFileInfo(AppDir()).canonicalFilePath() != QFileInfo(BinDir()).canonicalFilePath();
    ConfigFile shipped;
    ConfigFile user;
    const bool haveShipped =
        separate && ReadConfigFile(BinDir() + QStringLiteral("config.xml"), shipped);
    const bool haveUser = ReadConfigFile(userPath, user);
    if (!haveShipped && !haveUser)
        return;

    m_options = shipped.options;
    // User options overwrite shipped ones with the same Name, and names found only in the shipped
    // file remain.
    for (auto it = user.options.constBegin(); it != user.options.constEnd(); ++it)
        m_options.insert(it.key(), it.value());

    // The shipped list is used whenever the shipped file had a Language element, even an empty
    // one; otherwise the user's list is used.
    const ConfigFile& list = shipped.hasLanguage ? shipped : user;
    QList<KLang>* languages = KTranslation::instance()->languages();
    // Entries are appended to what the list already holds, not put in its place.
    for (const KLang& lang : list.languages) {
        // Translation files are read-only payload beside the executable.
        if (QFileInfo::exists(BinDir() + lang.file))
            languages->append(lang);
    }
    // The user's default wins whenever the user file has a Language element, even if its Default
    // is empty.
    if (shipped.hasLanguage || user.hasLanguage)
        KTranslation::instance()->set_language(user.hasLanguage ? user.defaultLanguage
                                                                : shipped.defaultLanguage);
}

void KAppConfig::SaveConfig()
{
    // QSaveFile replaces config.xml only on commit, so a failed open or a writer error leaves the
    // old file in place.
    QSaveFile file(AppDir() + QStringLiteral("config.xml"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    QXmlStreamWriter writer(&file);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("Application"));
    writer.writeStartElement(QStringLiteral("Language"));
    writer.writeAttribute(QStringLiteral("Default"), KTranslation::instance()->language());
    for (const KLang& lang : std::as_const(*KTranslation::instance()->languages())) {
        writer.writeStartElement(QStringLiteral("LangItem"));
        writer.writeAttribute(QStringLiteral("Name"), lang.name);
        writer.writeAttribute(QStringLiteral("File"), lang.file);
        writer.writeAttribute(QStringLiteral("NSISLanguage"), lang.nsisLanguage);
        writer.writeEndElement();
    }
    writer.writeEndElement();
    // The merged options are written back, so options that came only from the shipped file end up
    // in the user's copy too.
    for (auto it = m_options.constBegin(); it != m_options.constEnd(); ++it) {
        writer.writeStartElement(QStringLiteral("Option"));
        writer.writeAttribute(QStringLiteral("Name"), it.key());
        writer.writeCharacters(it.value());
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    if (!writer.hasError())
        file.commit();
}

} // namespace Ky
