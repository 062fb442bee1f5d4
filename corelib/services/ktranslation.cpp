/*
 * Keeps the application's one translation state. A lazily created shared object owns two
 * translators: one for the program's own texts and one for the toolkit's. set_language loads both
 * for the matching entry of m_languages and emits LanguageChanged. On first start,
 * ChooseFirstStartLanguage picks a language name from an installer INI file or the system UI
 * languages and only stores it under "lang" in the given settings. translate asks just the
 * program's translator and falls back to the source text, and translateFromErrorCode maps device
 * result codes onto the table of marked texts.
 */
#include "ktranslation.h"

#include "kappconfig.h"
#include "kapppaths.h"
#include "klogging.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

namespace Ky {

// Created by the first instance() call without a QObject parent, so it lives until Destroy deletes
// it and clears this pointer.
KTranslation* KTranslation::instance_ = nullptr;

namespace {
// Result codes of device operations; 27 has no text.
const char* const kErrorTexts[] = {
    QT_TRANSLATE_NOOP("KTcpClient", "Success!"),
    QT_TRANSLATE_NOOP("KTcpClient", "Process Exception!"),
    QT_TRANSLATE_NOOP("KTcpClient", "Receiving data failed!"),
    QT_TRANSLATE_NOOP("KTcpClient", "The device is occupied!"),
    QT_TRANSLATE_NOOP("KTcpClient", "Space Not Enough!"),
    QT_TRANSLATE_NOOP("KTcpClient", "File Not Found!"),
    QT_TRANSLATE_NOOP("KTcpClient", "Read File Fail!"),
    QT_TRANSLATE_NOOP("KTcpClient", "System Error!"),
    QT_TRANSLATE_NOOP("KTcpClient", "Remove File Fail!"),
    QT_TRANSLATE_NOOP("KTcpClient", "Send Finish!"),
    QT_TRANSLATE_NOOP("KTcpClient", "Create File Fail!"),
    QT_TRANSLATE_NOOP("KTcpClient", "Write File Fail!"),
    QT_TRANSLATE_NOOP("KTcpClient", "Close File Fail!"),
    QT_TRANSLATE_NOOP("KTcpClient", "New Object Fail!"),
    QT_TRANSLATE_NOOP("KTcpClient", "Send Data Fail!"),
    QT_TRANSLATE_NOOP("KTcpClient", "Connect the device failure!"),
    QT_TRANSLATE_NOOP("KTcpClient", "Device is disconnected!"),
    QT_TRANSLATE_NOOP("KTcpClient", "Cancel Send!"),
    QT_TRANSLATE_NOOP("KTcpClient", "Open File Fail!"),
    QT_TRANSLATE_NOOP("KTcpClient", "Init Fail!"),
    QT_TRANSLATE_NOOP("KTcpClient", "Failure to set the time!"),
    QT_TRANSLATE_NOOP("KTcpClient", "ID is not found in the list of devices!"),
    QT_TRANSLATE_NOOP("KTcpClient", "Upgrade Fail!"),
    QT_TRANSLATE_NOOP("KTcpClient", "Parse Data Fail!"),
    QT_TRANSLATE_NOOP("KTcpClient", "Version is too low!"),
    QT_TRANSLATE_NOOP("KTcpClient", "Unzip the package fails!"),
    QT_TRANSLATE_NOOP("KTcpClient", "Upgrade package error!"),
    nullptr,
    QT_TRANSLATE_NOOP("KTcpClient", "Unknow!"),
};
// The table is indexed by result code, so an entry's position is its code. QT_TRANSLATE_NOOP only
// marks each text for extraction under the KTcpClient context; the lookup happens in
// translateFromErrorCode. With 29 entries, codes 0 to 28 are in range.
constexpr int kErrorCount = int(sizeof kErrorTexts / sizeof kErrorTexts[0]);
} // namespace

// Both translators are children of this object and are deleted with it. They stay empty and
// uninstalled until set_language loads files.
KTranslation::KTranslation()
    : m_translator(new QTranslator(this)), m_qtTranslator(new QTranslator(this))
{
}

KTranslation::~KTranslation() = default;

// Builds the shared object on the first call. After Destroy, the next call builds a fresh one with
// empty translators and no language loaded.
KTranslation* KTranslation::instance()
{
    if (!instance_)
        instance_ = new KTranslation;
    return instance_;
}

void KTranslation::Destroy()
{
    delete instance_;
    instance_ = nullptr;
}

// Entries are matched by exact name, and the first match wins.
void KTranslation::set_language(const QString& name)
{
    // An unknown name leaves the last listed language in the working record, which is then
    // loaded, while the selected record keeps what it held.
    KLang working;
    for (const KLang& lang : std::as_const(m_languages)) {
        working = lang;
        if (lang.name == name) {
            m_selected = lang;
            break;
        }
    }
    // An empty language list, or an entry without a name or file, changes nothing.
    if (working.name.isEmpty() || working.file.isEmpty())
        return;
    // Asking again for the loaded language does nothing: the translators are not reloaded and no
    // LanguageChanged is sent.
    if (working.name == m_language)
        return;
    // Recorded before loading, so it holds the name even if the files below fail to load; the
    // signal is sent in any case.
    m_language = working.name;
    // The toolkit's texts first, so that ours come before them in the lookup. A copy shipped
    // with our translations wins over the system's; English needs none.
    QCoreApplication::removeTranslator(m_qtTranslator);
    const QString locale = LocaleOf(working);
    // A file "app_de_DE.qm" gives locale "de_DE" and loads "qtbase_de_DE", first from the
    // program's translations folder, else from the toolkit's. An empty locale or any "en" locale
    // leaves the toolkit translator removed.
    if (!locale.isEmpty() && !locale.startsWith(QLatin1String("en"))) {
        const QString file = QStringLiteral("qtbase_") + locale;
        if (m_qtTranslator->load(file, KAppConfig::BinDir() + QStringLiteral("translations")) ||
            m_qtTranslator->load(file, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(m_qtTranslator);
        else
            qCDebug(lcCore) << "no toolkit translation for" << locale;
    }
    // The file name is taken relative to the program directory. If loading fails, the translator
    // is not reinstalled here.
    if (m_translator->load(KAppConfig::BinDir() + working.file)) {
        // Installing again moves the translator to the front.
        QCoreApplication::removeTranslator(m_translator);
        QCoreApplication::installTranslator(m_translator);
    }
    Q_EMIT LanguageChanged();
}

// Takes the text after the first underscore of the file's base name, so "lang/app_zh_CN.qm" gives
// "zh_CN". A name without an underscore gives an empty string, and such an entry is never matched
// by locale.
QString KTranslation::LocaleOf(const KLang& lang)
{
    const QString base = QFileInfo(lang.file).completeBaseName();
    const int cut = base.indexOf(QLatin1Char('_'));
    return cut < 0 ? QString() : base.mid(cut + 1);
}

// Makes two passes over the wishes in the user's order: first language and territory must both
// agree, then language alone. With wishes {"de-AT", "fr-FR"} and entries for "de_DE" and "fr_FR",
// the first pass already returns French, since no German entry has territory AT. German wins only
// when no wish has an exact match.
QString KTranslation::LanguageForLocale(const QStringList& uiLanguages) const
{
    const auto find = [&](bool territoryToo) -> QString {
        for (const QString& wish : uiLanguages) {
            const QLocale wanted(wish);
            // A wish that QLocale can't place in a language comes out as C and is skipped.
            if (wanted.language() == QLocale::C || wanted.language() == QLocale::AnyLanguage)
                continue;
            for (const KLang& lang : m_languages) {
                const QString name = LocaleOf(lang);
                if (name.isEmpty())
                    continue;
                const QLocale offered(name);
                if (offered.language() == wanted.language() &&
                    (!territoryToo || offered.territory() == wanted.territory()))
                    return lang.name;
            }
        }
        return QString();
    };
    const QString exact = find(true);
    return exact.isEmpty() ? find(false) : exact;
}

// An installer code matched against an entry's nsisLanguage wins over the system locale. An empty
// or unmatched code falls through to the locale search.
QString KTranslation::FirstStartLanguage(const QString& installerCode,
                                         const QStringList& uiLanguages) const
{
    if (!installerCode.isEmpty()) {
        for (const KLang& lang : m_languages)
            if (lang.nsisLanguage == installerCode)
                return lang.name;
    }
    return LanguageForLocale(uiLanguages);
}

// Returns true only when it has written a name. Nothing happens with null settings or when "lang"
// already holds a value, so an existing choice is never overwritten.
bool KTranslation::ChooseFirstStartLanguage(QSettings* settings,
                                            const QStringList& uiLanguages) const
{
    if (!settings || !settings->value(QStringLiteral("lang")).toString().isEmpty())
        return false;
    // A missing installer file reads as an empty Install/Language value, which falls back to the
    // UI languages.
    const QSettings installer(KAppPaths::InstallerLanguageFile(), QSettings::IniFormat);
    const QString name = FirstStartLanguage(
        installer.value(QStringLiteral("Install/Language")).toString(), uiLanguages);
    qCDebug(lcCore) << "first start: system languages" << uiLanguages << "give" << name;
    if (name.isEmpty())
        return false;
    settings->setValue(QStringLiteral("lang"), name);
    return true;
}

// Only the program's translator is asked, not the toolkit's or any other installed one. An
// untranslated text comes back as the source, read as Latin-1.
QString KTranslation::translate(const char* context, const char* source) const
{
    const QString text = m_translator->translate(context, source);
    return text.isEmpty() ? QString::fromLatin1(source) : text;
}

// The source is looked up by its UTF-8 bytes and returned unchanged when there is no translation.
QString KTranslation::translate(const char* context, const QString& source) const
{
    const QByteArray utf8 = source.toUtf8();
    const QString text = m_translator->translate(context, utf8.constData());
    return text.isEmpty() ? source : text;
}

// Codes outside 0..28, and code 27, give an empty string; 28 gives the translation of "Unknow!".
QString KTranslation::translateFromErrorCode(int code) const
{
    if (code < 0 || code >= kErrorCount || !kErrorTexts[code])
        return QString();
    return translate("KTcpClient", kErrorTexts[code]);
}

} // namespace Ky
