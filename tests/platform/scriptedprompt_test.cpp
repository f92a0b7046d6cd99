/*
 * Checks the prompts that answer from a script in place of a person. A test queues answers on a
 * ui::ScopedPrompt, the calls go through ui::prompt() as they would in the program, and the script
 * answers in queue order while recording what was asked. A request that does not fit the next
 * answer, or an answer left at the end of the scope, goes to the failure handler. The tests look
 * at such reports either with EXPECT_NONFATAL_FAILURE or by putting in a handler that collects
 * them. Prompts without a display and the conversion of file filters are checked at the end.
 */
#include "prompt_gtest.h"

#include "platform/ui/prompt.h"
#include "platform/ui/scriptedprompt.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QStringList>

namespace
{

// Catches what the scripted prompt reports, so that a test can expect a failure and look at it.
class CapturedFailures
{
  public:
    // Installing a handler returns the one it replaces, which is kept for the destructor. The
    // lambda holds the address of this object, so the object must stay where it was built.
    CapturedFailures() : previous_(ui::setPromptFailureHandler([this](const QString& m) { messages.append(m); })) {}
    // Declare this before the ScopedPrompt: it is then destroyed after it, and the leftovers
    // reported at the end of the prompt's scope still arrive here.
    ~CapturedFailures() { ui::setPromptFailureHandler(std::move(previous_)); }
    // Stands before previous_ so that the list exists by the time the handler that appends to it
    // is installed.
    QStringList messages;

  private:
    ui::PromptFailureHandler previous_;
};

TEST(ScriptedPrompt, RecordsWhatEachMessageBoxShowedAndAnswersInOrder)
{
    ui::ScopedPrompt prompt;
    // One answer is used up by each box, in this order, so the second box gets Cancel.
    prompt->answerMessage(ui::Answer::Ok).answerMessage(ui::Answer::Cancel).answerMessage(ui::Answer::Ok);

    EXPECT_EQ(ui::prompt().message("Первый"), ui::Answer::Ok);
    EXPECT_EQ(ui::prompt().message("Второй", ui::Buttons::OkCancel, ui::Icon::Question), ui::Answer::Cancel);
    EXPECT_EQ(ui::prompt().message("Третий", ui::Buttons::Ok, ui::Icon::Warning, "Заголовок"), ui::Answer::Ok);

    EXPECT_EQ(prompt->messageTexts(), (QStringList{"Первый", "Второй", "Третий"}));
    // Stops before the indexing below, which would run past the end of a shorter list.
    ASSERT_EQ(prompt->messages().size(), 3);
    // The first box was given only a text, so these three checks fix the defaults: caption,
    // buttons and icon.
    EXPECT_EQ(prompt->messages()[0].caption, "Ruvidadi");
    EXPECT_EQ(prompt->messages()[0].buttons, ui::Buttons::Ok);
    EXPECT_EQ(prompt->messages()[0].icon, ui::Icon::None);
    EXPECT_EQ(prompt->messages()[1].buttons, ui::Buttons::OkCancel);
    EXPECT_EQ(prompt->messages()[1].icon, ui::Icon::Question);
    EXPECT_EQ(prompt->messages()[2].caption, "Заголовок");
    EXPECT_EQ(prompt->messages()[2].icon, ui::Icon::Warning);
    EXPECT_TRUE(prompt->failures().isEmpty());
    // Nothing may be left in the queue, or the end of the scope would report it.
    EXPECT_EQ(prompt->pendingAnswers(), 0);
}

TEST(ScriptedPrompt, AnswersFileDialogsAndRecordsTheirRequests)
{
    ui::ScopedPrompt prompt;
    // File dialogs of different kinds share one queue, so the calls below have to come in the
    // order open, save, folder. A cancel also names its kind.
    prompt->answerOpenFile("/data/test.txt").cancelFileDialog(ui::FileDialog::Save).answerFolder("/data");

    ui::FileRequest request;
    request.title = "Открыть тест";
    request.filter = "Текст|*.txt";
    request.initialDir = "/data";
    EXPECT_EQ(ui::prompt().openFile(request), QString("/data/test.txt"));
    // A cancelled dialog comes back as an empty optional, not as an empty path.
    EXPECT_EQ(ui::prompt().saveFile(ui::FileRequest{}), std::nullopt);
    EXPECT_EQ(ui::prompt().chooseFolder(ui::FileRequest{}), QString("/data"));

    ASSERT_EQ(prompt->fileDialogs().size(), 3);
    EXPECT_EQ(prompt->fileDialogs()[0].kind, ui::FileDialog::Open);
    EXPECT_EQ(prompt->fileDialogs()[0].request.title, "Открыть тест");
    EXPECT_EQ(prompt->fileDialogs()[0].request.filter, "Текст|*.txt");
    EXPECT_EQ(prompt->fileDialogs()[0].request.initialDir, "/data");
    EXPECT_EQ(prompt->fileDialogs()[1].kind, ui::FileDialog::Save);
    EXPECT_EQ(prompt->fileDialogs()[2].kind, ui::FileDialog::Folder);
}

// The framework hook of prompt_gtest.h turns an unexpected prompt into a failure of the running
// test; these expect exactly that failure.
TEST(ScriptedPrompt, UnexpectedMessageBoxFailsTheTest)
{
    ui::ScopedPrompt prompt;
    // Starts as Ok, so the final check for Cancel can pass only if the call really returned
    // Cancel.
    ui::Answer answer = ui::Answer::Ok;
    // The macro passes only when its statement produces exactly one non-fatal failure containing
    // the given text. The failure is held back from the running test.
    EXPECT_NONFATAL_FAILURE(answer = ui::prompt().message("Удалить?", ui::Buttons::OkCancel),
                            "unexpected message box \"Удалить?\": no answer queued");
    // Nobody pressed OK, so nothing may be deleted.
    EXPECT_EQ(answer, ui::Answer::Cancel);
    // A box without an answer is recorded all the same.
    EXPECT_EQ(prompt->messageTexts(), QStringList{"Удалить?"});
}

TEST(ScriptedPrompt, UnexpectedFileDialogFailsTheTest)
{
    ui::ScopedPrompt prompt;
    // Starts with a value, so that the empty result can only come from the call.
    std::optional<QString> path = QString("x");
    EXPECT_NONFATAL_FAILURE(path = ui::prompt().saveFile(ui::FileRequest{}),
                            "unexpected save-file dialog: no answer queued");
    EXPECT_EQ(path, std::nullopt);
}

TEST(ScriptedPrompt, AnswersLeftUnusedFailTheTestAtTheEndOfTheScope)
{
    // The whole scope lies inside the macro, because the report comes from the destructor of
    // ScopedPrompt and has to happen while failures are being held back. The second argument of
    // answerMessage is the text the box should show, and the report quotes it.
    EXPECT_NONFATAL_FAILURE(
        {
            ui::ScopedPrompt prompt;
            prompt->answerMessage(ui::Answer::Ok, "Готово");
        },
        "answers queued but never asked for: message box (answer OK) \"Готово\"");
}

// One mismatch: queue scripts an answer of one kind, ask opens a prompt of another and checks what
// it returns, and failure is a part of the message expected.
struct WrongPrompt {
    const char* name;
    std::function<void(ui::ScriptedPrompt&)> queue;
    std::function<void()> ask;
    const char* failure;
};

// GoogleTest finds this overload through the type's namespace and shows the case by its name
// instead of dumping the bytes of the struct.
void PrintTo(const WrongPrompt& c, std::ostream* os)
{
    *os << c.name;
}

class ScriptedPromptWrongKind : public ::testing::TestWithParam<WrongPrompt>
{
};

TEST_P(ScriptedPromptWrongKind, FailsAndAnswersCancel)
{
    const WrongPrompt& c = GetParam();
    // Outside the inner scope, so it collects both the mismatch and the later report about the
    // unused answer.
    CapturedFailures captured;
    {
        ui::ScopedPrompt prompt;
        c.queue(*prompt);
        c.ask();
        ASSERT_EQ(captured.messages.size(), 1);
        EXPECT_TRUE(captured.messages[0].contains(c.failure)) << captured.messages[0].toStdString();
        // The prompt keeps its own list of the same messages it hands to the handler.
        EXPECT_EQ(prompt->failures(), captured.messages);
    }
    // The answer the prompt did not use is reported once more when the scope ends.
    EXPECT_EQ(captured.messages.size(), 2);
}

// The message names what was asked and what the next answer was meant for. File dialogs are told
// apart as well: an answer for opening does not serve a save, and even a cancel counts only for
// its own kind. The save row leaves out the quoted answer at the end, which works because the test
// looks for a part of the message.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptedPromptWrongKind,
    ::testing::Values(
        WrongPrompt{"message_where_open_file_is_queued", [](ui::ScriptedPrompt& p) { p.answerOpenFile("/a"); },
                    [] { EXPECT_EQ(ui::prompt().message("Текст"), ui::Answer::Cancel); },
                    "unexpected message box \"Текст\": the next answer is for the open-file dialog (answer \"/a\")"},
        WrongPrompt{"open_file_where_message_is_queued", [](ui::ScriptedPrompt& p) { p.answerMessage(ui::Answer::Ok); },
                    [] { EXPECT_EQ(ui::prompt().openFile({}), std::nullopt); },
                    "unexpected open-file dialog: the next answer is for the message box (answer OK)"},
        WrongPrompt{"save_where_open_is_queued", [](ui::ScriptedPrompt& p) { p.answerOpenFile("/a"); },
                    [] { EXPECT_EQ(ui::prompt().saveFile({}), std::nullopt); },
                    "unexpected save-file dialog: the next answer is for the open-file dialog"},
        WrongPrompt{"folder_where_cancelled_save_is_queued",
                    [](ui::ScriptedPrompt& p) { p.cancelFileDialog(ui::FileDialog::Save); },
                    [] { EXPECT_EQ(ui::prompt().chooseFolder({}), std::nullopt); },
                    "unexpected folder dialog: the next answer is for the save-file dialog (answer cancel)"}),
    [](const ::testing::TestParamInfo<WrongPrompt>& info) { return std::string(info.param.name); });

TEST(ScriptedPrompt, MessageOtherThanTheExpectedOneFails)
{
    CapturedFailures captured;
    ui::ScopedPrompt prompt;
    prompt->answerMessage(ui::Answer::Ok, "Удалить тест?");
    // A wrong text is reported, yet the scripted answer is given. A wrong kind of prompt, in
    // contrast, gets Cancel and leaves the answer in the queue.
    EXPECT_EQ(ui::prompt().message("Удалить дисциплину?", ui::Buttons::OkCancel), ui::Answer::Ok);
    ASSERT_EQ(captured.messages.size(), 1);
    EXPECT_EQ(captured.messages[0], "message box \"Удалить дисциплину?\" shown where \"Удалить тест?\" was expected");
}

TEST(ScriptedPrompt, CancelScriptedForAnOkOnlyBoxIsAMistakeOfTheTest)
{
    CapturedFailures captured;
    ui::ScopedPrompt prompt;
    prompt->answerMessage(ui::Answer::Cancel);
    // A box with only an OK button cannot return Cancel, so Ok comes back and the script's mistake
    // is reported.
    EXPECT_EQ(ui::prompt().message("Готово"), ui::Answer::Ok);
    EXPECT_EQ(captured.messages, QStringList{"Cancel scripted for the OK-only message box \"Готово\""});
}

TEST(ScopedPrompt, PutsThePreviousPromptBack)
{
    ui::ScopedPrompt outer;
    outer->answerMessage(ui::Answer::Ok, "снаружи");
    {
        // The inner prompt takes over until its scope ends. The outer queue waits untouched
        // meanwhile, and the inner box does not appear in the outer record.
        ui::ScopedPrompt inner;
        inner->answerMessage(ui::Answer::Cancel, "внутри");
        EXPECT_EQ(ui::prompt().message("внутри", ui::Buttons::OkCancel), ui::Answer::Cancel);
    }
    EXPECT_EQ(ui::prompt().message("снаружи", ui::Buttons::OkCancel), ui::Answer::Ok);
    EXPECT_EQ(outer->messageTexts(), QStringList{"снаружи"});
}

TEST(RealPrompt, WithoutADisplayReportsInsteadOfWaiting)
{
    // No ScopedPrompt is active here, so the real prompt is called. The offscreen platform is a
    // precondition: on a display the box would wait for someone to press a button.
    ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
    // The inner EXPECT_EQ sits within the macro on purpose: a wrong return value would add a
    // second failure, and the macro accepts exactly one.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(ui::prompt().message("Удалить?", ui::Buttons::OkCancel), ui::Answer::Cancel),
                            "real message box \"Удалить?\" without a display");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(ui::prompt().openFile({}), std::nullopt), "real file dialog");
}

struct FilterCase {
    const char* name;
    // Descriptions and patterns alternate, separated by a bar; several patterns of one entry are
    // separated by semicolons.
    QString commonDialog;
    // One entry for each pair, with the patterns in brackets and separated by blanks.
    QStringList qt;
};

void PrintTo(const FilterCase& c, std::ostream* os)
{
    *os << c.name;
}

class QtNameFilters : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(QtNameFilters, ConvertsTheCommonDialogForm)
{
    EXPECT_EQ(ui::qtNameFilters(GetParam().commonDialog), GetParam().qt);
}

// "Документы|*.doc;*.rtf" becomes "Документы (*.doc *.rtf)". Patterns already shown in the
// description are not added again, though their semicolons still turn into blanks. "(txt)" is not
// the pattern "*.txt", so that description keeps it and gets the real one after it. A last
// description without patterns is dropped, and an empty description leaves the bare pattern.
INSTANTIATE_TEST_SUITE_P(
    Cases, QtNameFilters,
    ::testing::Values(FilterCase{"empty", "", {}},
                      FilterCase{"description_without_patterns", "Базы данных|*.mdb", {"Базы данных (*.mdb)"}},
                      FilterCase{"patterns_already_in_the_description",
                                 "Базы данных (*.mdb)|*.mdb|Все файлы (*.*)|*.*",
                                 {"Базы данных (*.mdb)", "Все файлы (*.*)"}},
                      FilterCase{"several_patterns", "Документы|*.doc;*.rtf", {"Документы (*.doc *.rtf)"}},
                      FilterCase{"several_patterns_shown_in_the_description",
                                 "Документы (*.doc;*.rtf)|*.doc;*.rtf",
                                 {"Документы (*.doc *.rtf)"}},
                      FilterCase{"description_naming_other_patterns", "Тексты (txt)|*.txt", {"Тексты (txt) (*.txt)"}},
                      FilterCase{"dangling_description_dropped", "Тексты|*.txt|Все", {"Тексты (*.txt)"}},
                      FilterCase{"empty_description", "|*.txt", {"*.txt"}}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

} // namespace
