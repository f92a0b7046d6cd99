/*
 * Stands in for the user in tests: the answer methods append steps to a queue, and message and the
 * file choices take them from its front. Message boxes and file dialogs share that one queue, so
 * their order relative to each other counts. A call is recorded before it is checked, and a
 * mismatch goes through fail, which stores it and passes it to reportPromptFailure. ScopedPrompt
 * installs such a prompt through replacePrompt; its destructor restores the previous one and then
 * reports the steps left over.
 */
#include "platform/ui/scriptedprompt.h"

#include <QtGlobal>
#include <cstdlib>

namespace ui
{

namespace
{

PromptFailureHandler& failureHandler()
{
    static PromptFailureHandler handler;
    return handler;
}

QString kindName(FileDialog kind)
{
    switch (kind) {
    case FileDialog::Open:
        return QStringLiteral("open-file dialog");
    case FileDialog::Save:
        return QStringLiteral("save-file dialog");
    case FileDialog::Folder:
        return QStringLiteral("folder dialog");
    }
    return {};
}

} // namespace

PromptFailureHandler setPromptFailureHandler(PromptFailureHandler handler)
{
    // An empty handler removes the installed one, after which a failure aborts the program.
    PromptFailureHandler previous = std::move(failureHandler());
    failureHandler() = std::move(handler);
    return previous;
}

bool hasPromptFailureHandler()
{
    return bool(failureHandler());
}

void reportPromptFailure(const QString& message)
{
    // With a handler this returns, and the failed prompt still gives its caller an answer.
    if (failureHandler()) {
        failureHandler()(message);
        return;
    }
    qCritical("Scripted prompt: %s", qUtf8Printable(message));
    std::abort();
}

ScriptedPrompt& ScriptedPrompt::answerMessage(Answer answer, const QString& expectedText)
{
    // The kind of a message step is not read; Open only fills the place.
    queue_.append(Step{true, answer, expectedText, FileDialog::Open, std::nullopt});
    return *this;
}

ScriptedPrompt& ScriptedPrompt::answerOpenFile(const QString& path)
{
    queue_.append(Step{false, Answer::Ok, {}, FileDialog::Open, path});
    return *this;
}

ScriptedPrompt& ScriptedPrompt::answerSaveFile(const QString& path)
{
    queue_.append(Step{false, Answer::Ok, {}, FileDialog::Save, path});
    return *this;
}

ScriptedPrompt& ScriptedPrompt::answerFolder(const QString& path)
{
    queue_.append(Step{false, Answer::Ok, {}, FileDialog::Folder, path});
    return *this;
}

ScriptedPrompt& ScriptedPrompt::cancelFileDialog(FileDialog kind)
{
    // The missing path is what makes the dialog return nothing; the answer field is not read for
    // file steps.
    queue_.append(Step{false, Answer::Cancel, {}, kind, std::nullopt});
    return *this;
}

Answer ScriptedPrompt::message(const QString& text, Buttons buttons, Icon icon, const QString& caption)
{
    messages_.append(ShownMessage{text, buttons, icon, caption.isEmpty() ? applicationTitle : caption});
    const QString shown = QStringLiteral("message box \"%1\"").arg(text);
    if (queue_.isEmpty()) {
        fail(QStringLiteral("unexpected %1: no answer queued").arg(shown));
        return Answer::Cancel;
    }
    // The step stays queued here for the prompt it was meant for: with an open-file answer in
    // front, a message box fails and a later openFile still gets its path.
    if (!queue_.front().isMessage) {
        // Both texts go into one arg call, so a "%2" inside the shown text is not replaced by the
        // second.
        fail(QStringLiteral("unexpected %1: the next answer is for the %2").arg(shown, describe(queue_.front())));
        return Answer::Cancel;
    }
    const Step step = queue_.takeFirst();
    if (!step.expectedText.isEmpty() && step.expectedText != text)
        fail(QStringLiteral("%1 shown where \"%2\" was expected").arg(shown, step.expectedText));
    // An Ok-only box has no Cancel to press; scripting Cancel for it is a mistake of the test.
    if (buttons == Buttons::Ok && step.answer == Answer::Cancel)
        fail(QStringLiteral("Cancel scripted for the OK-only %1").arg(shown));
    // At this point an Ok-only box gives Ok even for a scripted Cancel, as the real prompt would;
    // the two early returns above give Cancel for either kind of box.
    return buttons == Buttons::Ok ? Answer::Ok : step.answer;
}

std::optional<QString> ScriptedPrompt::openFile(const FileRequest& request)
{
    return fileDialog(FileDialog::Open, request);
}

std::optional<QString> ScriptedPrompt::saveFile(const FileRequest& request)
{
    return fileDialog(FileDialog::Save, request);
}

std::optional<QString> ScriptedPrompt::chooseFolder(const FileRequest& request)
{
    return fileDialog(FileDialog::Folder, request);
}

std::optional<QString> ScriptedPrompt::fileDialog(FileDialog kind, const FileRequest& request)
{
    fileDialogs_.append(ShownFileDialog{kind, request});
    if (queue_.isEmpty()) {
        fail(QStringLiteral("unexpected %1: no answer queued").arg(kindName(kind)));
        return std::nullopt;
    }
    const Step& next = queue_.front();
    if (next.isMessage || next.kind != kind) {
        fail(QStringLiteral("unexpected %1: the next answer is for the %2").arg(kindName(kind), describe(next)));
        return std::nullopt;
    }
    // The scripted path comes back as given: the request's filter and default extension are only
    // recorded, not applied.
    return queue_.takeFirst().path;
}

QStringList ScriptedPrompt::messageTexts() const
{
    QStringList texts;
    for (const ShownMessage& m : messages_)
        texts.append(m.text);
    return texts;
}

QStringList ScriptedPrompt::pendingDescriptions() const
{
    QStringList d;
    for (const Step& step : queue_)
        d.append(describe(step));
    return d;
}

QString ScriptedPrompt::describe(const Step& step)
{
    if (step.isMessage) {
        QString s = QStringLiteral("message box (answer %1)").arg(step.answer == Answer::Ok ? "OK" : "Cancel");
        if (!step.expectedText.isEmpty())
            s += QStringLiteral(" \"%1\"").arg(step.expectedText);
        return s;
    }
    if (!step.path)
        return kindName(step.kind) + QStringLiteral(" (answer cancel)");
    return kindName(step.kind) + QStringLiteral(" (answer \"%1\")").arg(*step.path);
}

void ScriptedPrompt::fail(const QString& message)
{
    // Stored first, so that a handler that looks at failures() finds this one too.
    failures_.append(message);
    reportPromptFailure(message);
}

ScopedPrompt::ScopedPrompt()
{
    auto scripted = std::make_unique<ScriptedPrompt>();
    scripted_ = scripted.get();
    previous_ = replacePrompt(std::move(scripted));
}

ScopedPrompt::~ScopedPrompt()
{
    // Holding the replaced prompt in mine keeps it alive while its leftovers are read; scripted_
    // may be followed only after the comparison shows that it is the same object.
    std::unique_ptr<Prompt> mine = replacePrompt(std::move(previous_));
    if (mine.get() != scripted_) {
        // Someone replaced the scripted prompt inside the scope; theirs is gone now, ours went with
        // their replacement.
        reportPromptFailure(QStringLiteral("the scripted prompt was replaced while its scope was open"));
        return;
    }
    if (scripted_->pendingAnswers() > 0)
        reportPromptFailure(QStringLiteral("answers queued but never asked for: ") +
                            scripted_->pendingDescriptions().join(QStringLiteral("; ")));
}

} // namespace ui
