#pragma once

// A prompt for tests: it answers from a queue that the test fills beforehand and records what it
// was shown. A prompt that the queue does not expect (the queue is empty, or its next answer is
// for another kind of prompt) is a failure of the test: it is recorded, reported through the
// failure handler, and answered with Cancel, never by waiting for anyone.
//
//     ui::ScopedPrompt prompt;
//     prompt->answerMessage(ui::Answer::Ok).answerOpenFile(path);
//     ... click ...
//     QCOMPARE(prompt->messageTexts(), QStringList{"..."});

#include "platform/ui/prompt.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace ui
{

// Called with a description of every unexpected prompt and of answers left unused. A test
// framework installs one that fails the running test (tests/prompt_qtest.h, tests/prompt_gtest.h).
// Without one the message goes to the log and the program aborts: a test that forgot to install a
// handler still fails at once instead of going on with a wrong answer.
using PromptFailureHandler = std::function<void(const QString& message)>;
PromptFailureHandler setPromptFailureHandler(PromptFailureHandler handler); // returns the previous one
bool hasPromptFailureHandler();
void reportPromptFailure(const QString& message);

struct ShownMessage {
    QString text;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    QString caption; // as the user would see it: the application title when the caller gave none
};

struct ShownFileDialog {
    FileDialog kind = FileDialog::Open;
    FileRequest request;
};

class ScriptedPrompt : public Prompt
{
  public:
    // The answers in the order the prompts are to come. A message answer may name the text that
    // the message box must show; another text is a failure (the answer is still given).
    ScriptedPrompt& answerMessage(Answer answer, const QString& expectedText = {});
    ScriptedPrompt& answerOpenFile(const QString& path);
    ScriptedPrompt& answerSaveFile(const QString& path);
    ScriptedPrompt& answerFolder(const QString& path);
    ScriptedPrompt& cancelFileDialog(FileDialog kind);

    Answer message(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                   const QString& caption = {}) override;
    std::optional<QString> openFile(const FileRequest& request) override;
    std::optional<QString> saveFile(const FileRequest& request) override;
    std::optional<QString> chooseFolder(const FileRequest& request) override;

    const QList<ShownMessage>& messages() const { return messages_; }
    QStringList messageTexts() const;
    const QList<ShownFileDialog>& fileDialogs() const { return fileDialogs_; }
    // Every failure so far, in order (also those already reported).
    const QStringList& failures() const { return failures_; }
    qsizetype pendingAnswers() const { return queue_.size(); }
    QStringList pendingDescriptions() const; // the unused answers, as words

  private:
    struct Step {
        bool isMessage = true;
        Answer answer = Answer::Ok;
        QString expectedText;
        FileDialog kind = FileDialog::Open;
        std::optional<QString> path;
    };

    std::optional<QString> fileDialog(FileDialog kind, const FileRequest& request);
    void fail(const QString& message);
    static QString describe(const Step& step);

    QList<Step> queue_;
    QList<ShownMessage> messages_;
    QList<ShownFileDialog> fileDialogs_;
    QStringList failures_;
};

// Installs a fresh scripted prompt for its scope and puts the previous prompt back at its end,
// where every answer still queued is reported as a failure.
class ScopedPrompt
{
  public:
    ScopedPrompt();
    ~ScopedPrompt();
    ScopedPrompt(const ScopedPrompt&) = delete;
    ScopedPrompt& operator=(const ScopedPrompt&) = delete;

    ScriptedPrompt& operator*() const { return *scripted_; }
    ScriptedPrompt* operator->() const { return scripted_; }

  private:
    ScriptedPrompt* scripted_;
    std::unique_ptr<Prompt> previous_;
};

} // namespace ui
