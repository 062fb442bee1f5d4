#pragma once

#include "kcore_global.h"
#include "klang.h"

#include <QList>
#include <QObject>

class QSettings;
class QTranslator;

namespace Ky {

// The process-wide translation service: the interface languages, the current one, and the
// texts of device result codes.
class KCORE_EXPORT KTranslation : public QObject
{
    Q_OBJECT
public:
    static KTranslation* instance();
    static void Destroy();

    QList<KLang>* languages() { return &m_languages; }
    QString language() const { return m_language; }
    KLang SelectLanguages() const { return m_selected; }
    void set_language(const QString& name);

    // The locale a language's translation file is named after ("translations/kestrova_zh_CN.qm"
    // gives "zh_CN"); empty when the name carries none.
    static QString LocaleOf(const KLang& lang);
    // The listed language that serves a user who wants uiLanguages (most wanted first, as
    // QLocale::uiLanguages gives them): the first wish that a language matches in language and
    // territory, else in language alone. Empty when none does.
    QString LanguageForLocale(const QStringList& uiLanguages) const;
    // The language a start with no stored choice takes: the one whose installer code is
    // installerCode, else LanguageForLocale(uiLanguages). Empty when neither fits.
    QString FirstStartLanguage(const QString& installerCode, const QStringList& uiLanguages) const;
    // Stores FirstStartLanguage as "lang" in settings when "lang" holds no choice yet; the
    // installer's code comes from KAppPaths::InstallerLanguageFile(). True when it stored one.
    bool ChooseFirstStartLanguage(QSettings* settings, const QStringList& uiLanguages) const;

    QString translate(const char* context, const char* source) const;
    QString translate(const char* context, const QString& source) const;
    // The user text of a device operation's result code; empty for unknown codes.
    QString translateFromErrorCode(int code) const;

Q_SIGNALS:
    void LanguageChanged();

protected:
    KTranslation();
    ~KTranslation() override;

private:
    KLang m_selected;
    QString m_language;
    QList<KLang> m_languages;
    QTranslator* m_translator = nullptr;
    // The toolkit's own texts (standard buttons, dialogs) in the current language.
    QTranslator* m_qtTranslator = nullptr;

    static KTranslation* instance_;
};

} // namespace Ky
