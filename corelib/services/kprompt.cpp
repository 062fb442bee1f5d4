/*
 * Wraps message boxes and file, directory and colour dialogs so that a run without interaction
 * gets answers without showing anything. In that mode each call builds a Record, takes the next
 * reply queued by Script if its type fits the kind (else a default), appends the record with that
 * answer to a history, and prints the title and text on stderr. IsInteractive picks the mode from
 * SetInteractive, else from whether a QApplication exists and KESTROVA_NONINTERACTIVE. One
 * mutex-guarded PromptState holds the override, the reply queue and the history.
 */
#include "kprompt.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QLoggingCategory>
#include <QMutex>
#include <QQueue>

#include <cstdio>
#include <optional>

namespace Ky {

Q_LOGGING_CATEGORY(lcPrompt, "kestrova.prompt")

namespace {

struct PromptState
{
    QMutex mutex;
    std::optional<bool> interactive; // set by code; wins over the environment
    QQueue<QVariant> replies;
    QList<Prompt::Record> records;
};

PromptState& State()
{
    // A function-local static is built on first use, so the state exists before any prompt
    // whatever the static initialisation order.
    static PromptState state;
    return state;
}

bool Fits(Prompt::Kind kind, const QVariant& reply)
{
    // Types must match exactly and no conversion is tried: an int fits only the four box kinds,
    // and a QString fits only the chooser kinds, never Color.
    const int type = reply.typeId();
    switch (kind) {
    case Prompt::Kind::Warning:
    case Prompt::Kind::Information:
    case Prompt::Kind::Question:
    case Prompt::Kind::Critical:
        return type == QMetaType::Int;
    case Prompt::Kind::OpenFile:
    case Prompt::Kind::SaveFile:
    case Prompt::Kind::Directory:
        return type == QMetaType::QString;
    case Prompt::Kind::OpenFiles:
        return type == QMetaType::QStringList || type == QMetaType::QString;
    case Prompt::Kind::Color:
        return type == QMetaType::QColor;
    }
    return false;
}

// The button a non-interactive run takes when nothing is scripted: the default button, else
// the first one in the toolkit's order, where Ok, Save, Open and Yes precede No and Cancel.
QMessageBox::StandardButton DefaultButton(QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton defaultButton)
{
    if (defaultButton != QMessageBox::NoButton)
        return defaultButton;
    // Finds the lowest set bit from FirstButton upward; e.g. Yes|No with no default gives Yes,
    // whose bit is lower. No buttons give NoButton; the bit check ends the loop if the shift runs
    // past the top bit.
    const uint bits = uint(buttons.toInt());
    for (uint bit = QMessageBox::FirstButton; bit && bit <= uint(QMessageBox::LastButton);
         bit <<= 1) {
        if (bits & bit)
            return QMessageBox::StandardButton(bit);
    }
    return QMessageBox::NoButton;
}

QString OneLine(QString text)
{
    // \r\n is replaced first so a Windows line ending becomes one blank, not two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

// Records the question, reports it on stderr and returns the reply it gets: the next
// scripted one when it fits, else `fallback`.
QVariant Answer(Prompt::Record record, const QVariant& fallback)
{
    PromptState& state = State();
    QVariant answer = fallback;
    {
        QMutexLocker locker(&state.mutex);
        // A queued reply is consumed even when it does not fit, so a wrong reply is dropped rather
        // than left for the next prompt.
        if (!state.replies.isEmpty()) {
            const QVariant reply = state.replies.dequeue();
            // A single QString for OpenFiles is wrapped in a one-element list, so toStringList
            // later yields that one path.
            if (Fits(record.kind, reply))
                answer =
                    reply.typeId() == QMetaType::QString && record.kind == Prompt::Kind::OpenFiles
                        ? QVariant(QStringList{reply.toString()})
                        : reply;
            else
                qCWarning(lcPrompt) << "scripted reply" << reply << "does not fit" << record.title;
        }
        // The record keeps the answer actually returned, fallback included.
        record.answer = answer;
        state.records.append(record);
    }
    const QByteArray line =
        "prompt: " + OneLine(record.title).toUtf8() + ": " + OneLine(record.text).toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
    return answer;
}

QMessageBox::StandardButton Box(Prompt::Kind kind, QWidget* parent, const QString& title,
                                const QString& text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton)
{
    // Interactive mode leaves the queue and history untouched; Warning and any other kind use the
    // warning box.
    if (Prompt::IsInteractive()) {
        switch (kind) {
        case Prompt::Kind::Information:
            return QMessageBox::information(parent, title, text, buttons, defaultButton);
        case Prompt::Kind::Question:
            return QMessageBox::question(parent, title, text, buttons, defaultButton);
        case Prompt::Kind::Critical:
            return QMessageBox::critical(parent, title, text, buttons, defaultButton);
        default:
            return QMessageBox::warning(parent, title, text, buttons, defaultButton);
        }
    }
    Prompt::Record record;
    record.kind = kind;
    record.title = title;
    record.text = text;
    record.buttons = buttons;
    record.defaultButton = defaultButton;
    // The fallback button is passed as int so it and a scripted int reply share one type; toInt
    // turns either back into a button.
    const QVariant answer = Answer(record, int(DefaultButton(buttons, defaultButton)));
    return QMessageBox::StandardButton(answer.toInt());
}

QVariant Chooser(Prompt::Kind kind, const QString& caption, const QString& dir,
                 const QString& filter, const QVariant& cancelled)
{
    Prompt::Record record;
    record.kind = kind;
    record.title = caption;
    // Choosers keep the start directory in the record's text (for Color, the initial colour as
    // #AARRGGBB), so it appears on the stderr line.
    record.text = dir;
    record.filter = filter;
    return Answer(record, cancelled);
}

} // namespace

bool Prompt::IsInteractive()
{
    PromptState& state = State();
    {
        QMutexLocker locker(&state.mutex);
        // An explicit SetInteractive value is returned before the application or environment is
        // consulted.
        if (state.interactive)
            return *state.interactive;
    }
    // Without a widget application there is nothing to show a dialog with.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    // Only the exact value "1" turns dialogs off; any other value, or none, keeps them.
    return qEnvironmentVariable("KESTROVA_NONINTERACTIVE") != QLatin1String("1");
}

void Prompt::SetInteractive(bool interactive)
{
    QMutexLocker locker(&State().mutex);
    State().interactive = interactive;
}

QMessageBox::StandardButton Prompt::Warning(QWidget* parent, const QString& title,
                                            const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton)
{
    return Box(Kind::Warning, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton Prompt::Information(QWidget* parent, const QString& title,
                                                const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
{
    return Box(Kind::Information, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton Prompt::Question(QWidget* parent, const QString& title,
                                             const QString& text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    return Box(Kind::Question, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton Prompt::Critical(QWidget* parent, const QString& title,
                                             const QString& text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    return Box(Kind::Critical, parent, title, text, buttons, defaultButton);
}

QString Prompt::OpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                             const QString& filter)
{
    if (IsInteractive())
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    // With nothing scripted the result is an empty string, the same as a cancelled dialog.
    return Chooser(Kind::OpenFile, caption, dir, filter, QString()).toString();
}

QStringList Prompt::OpenFileNames(QWidget* parent, const QString& caption, const QString& dir,
                                  const QString& filter)
{
    if (IsInteractive())
        return QFileDialog::getOpenFileNames(parent, caption, dir, filter);
    return Chooser(Kind::OpenFiles, caption, dir, filter, QStringList()).toStringList();
}

QString Prompt::SaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                             const QString& filter)
{
    if (IsInteractive())
        return QFileDialog::getSaveFileName(parent, caption, dir, filter);
    return Chooser(Kind::SaveFile, caption, dir, filter, QString()).toString();
}

QString Prompt::ExistingDirectory(QWidget* parent, const QString& caption, const QString& dir)
{
    if (IsInteractive())
        return QFileDialog::getExistingDirectory(parent, caption, dir);
    return Chooser(Kind::Directory, caption, dir, QString(), QString()).toString();
}

QColor Prompt::Color(const QColor& initial, QWidget* parent, const QString& title)
{
    if (IsInteractive())
        return QColorDialog::getColor(initial, parent, title);
    // The unscripted result is an invalid QColor, which is what the colour dialog returns on
    // cancel.
    return Chooser(Kind::Color, title, initial.name(QColor::HexArgb), QString(), QColor())
        .value<QColor>();
}

void Prompt::Script(const QVariant& reply)
{
    QMutexLocker locker(&State().mutex);
    State().replies.enqueue(reply);
}

void Prompt::ScriptButton(QMessageBox::StandardButton button)
{
    // Buttons are queued as int, the type Fits requires for box kinds.
    Script(int(button));
}

int Prompt::PendingReplies()
{
    QMutexLocker locker(&State().mutex);
    return int(State().replies.size());
}

QList<Prompt::Record> Prompt::Records()
{
    QMutexLocker locker(&State().mutex);
    return State().records;
}

// Clears the queue and history but keeps any SetInteractive override.
void Prompt::Reset()
{
    QMutexLocker locker(&State().mutex);
    State().replies.clear();
    State().records.clear();
}

} // namespace Ky
