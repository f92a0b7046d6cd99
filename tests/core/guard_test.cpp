/*
 * Pins down how failures in handlers are contained: runGuarded() turns what a handler throws into
 * a false result and, unless the program is meant to end, one critical message box, and
 * connectGuarded() gives signal handlers the same cover. A table of thrown things drives one
 * parameterised test, while separate tests take success, a prompt that itself throws, and real Qt
 * signals. The prompt and the ended state belong to the whole process, so a test that changes them
 * has to put them back.
 */
#include "core/guard.h"
#include "core/navigation.h"
#include "platform/db/engine.h"
#include "prompt_gtest.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSpinBox>
#include <functional>
#include <memory>
#include <stdexcept>

using namespace core;

namespace
{

// One thing thrown and what must come of it. exitCode counts only when endsProgram is set, so rows
// that show a box leave both at their defaults.
struct FailureCase {
    const char* name;
    std::function<void()> handler;
    QString message; // empty: no message box
    bool endsProgram = false;
    int exitCode = 0;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class GuardedFailure : public ::testing::TestWithParam<FailureCase>
{
  protected:
    // The ProgramEnd row leaves the program marked as ended. Without the reset, the next row in
    // the same process would fail its programEnded() check.
    void TearDown() override { resetNavigation(); }
};

} // namespace

TEST_P(GuardedFailure, StaysInsideAndTellsTheUser)
{
    const FailureCase& c = GetParam();
    // The answer has to be prepared before the handler runs, because the box is asked for inside
    // runGuarded().
    ui::ScopedPrompt prompt;
    if (!c.message.isEmpty())
        prompt->answerMessage(ui::Answer::Ok, c.message);

    bool escaped = false;
    // Starts as true so that a false result can only come from runGuarded(). If the exception
    // escapes, ok stays true and the second expectation fails as well.
    bool ok = true;
    try {
        ok = runGuarded(c.handler);
    } catch (...) {
        escaped = true;
    }

    EXPECT_FALSE(escaped);
    EXPECT_FALSE(ok);
    EXPECT_EQ(programEnded(), c.endsProgram);
    if (c.endsProgram) {
        EXPECT_EQ(programExitCode(), c.exitCode);
    }
    if (c.message.isEmpty()) {
        EXPECT_TRUE(prompt->messages().isEmpty());
    } else {
        // ASSERT rather than EXPECT, since first() on an empty list is not allowed.
        ASSERT_EQ(prompt->messages().size(), 1);
        EXPECT_EQ(prompt->messages().first().icon, ui::Icon::Critical);
        EXPECT_EQ(prompt->messages().first().buttons, ui::Buttons::Ok);
    }
}

// The last rows mark the edges of the text: a what() of one space adds no second line, and the int
// 42, which is no std::exception, gets the same general sentence.
INSTANTIATE_TEST_SUITE_P(
    Cases, GuardedFailure,
    ::testing::Values(
        FailureCase{"engine_error_shows_description_number_source",
                    [] {
                        throw db::Error(3078, QStringLiteral("Таблица 'x' не найдена."),
                                        QStringLiteral("Ruvidadi.Database"));
                    },
                    QStringLiteral("Описание: Таблица 'x' не найдена.\nНомер: 3078\nПричина: Ruvidadi.Database")},
        FailureCase{"program_end_ends_with_its_code", [] { throw ProgramEnd{3}; }, {}, true, 3},
        FailureCase{"standard_exception_shows_what_it_says", [] { throw std::runtime_error("disk on fire"); },
                    QStringLiteral("Непредвиденная ошибка программы.\ndisk on fire")},
        FailureCase{"exception_without_words", [] { throw std::runtime_error(" "); },
                    QStringLiteral("Непредвиденная ошибка программы.")},
        FailureCase{"anything_else_thrown", [] { throw 42; }, QStringLiteral("Непредвиденная ошибка программы.")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Guard, HandlerThatSucceedsRunsOnceAndShowsNothing)
{
    ui::ScopedPrompt prompt;
    int runs = 0;
    EXPECT_TRUE(runGuarded([&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(prompt->messages().isEmpty());
    EXPECT_FALSE(programEnded());
}

namespace
{

// A prompt that cannot show anything: the guard must still keep the failure inside.
class BrokenPrompt : public ui::Prompt
{
  public:
    ui::Answer message(const QString&, ui::Buttons, ui::Icon, const QString&) override
    {
        throw std::runtime_error("no display");
    }
    std::optional<QString> openFile(const ui::FileRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const ui::FileRequest&) override { return std::nullopt; }
    std::optional<QString> chooseFolder(const ui::FileRequest&) override { return std::nullopt; }
};

} // namespace

TEST(Guard, FailureWhileTellingTheUserStaysInside)
{
    // replacePrompt() hands back the prompt in use until now. It is kept here so that it can be
    // reinstalled for the tests that follow.
    auto previous = ui::replacePrompt(std::make_unique<BrokenPrompt>());
    bool escaped = false;
    try {
        // The report of this error throws in its turn, so the guard meets a second exception while
        // it deals with the first.
        runGuarded([] { throw db::Error(3024, QStringLiteral("Файл не найден.")); });
    } catch (...) {
        escaped = true;
    }
    // Reached on both paths, as the catch-all above swallows whatever gets out.
    ui::replacePrompt(std::move(previous));
    EXPECT_FALSE(escaped);
}

namespace
{

// A QWidget so that it can be the receiver of a connection. It has no Q_OBJECT, so its handlers
// are ordinary member functions and not declared slots.
class Receiver : public QWidget
{
  public:
    void plainClick() { ++clicks; }
    void valueChange(int value) { values.push_back(value); }
    void failingClick() { throw db::Error(3021, QStringLiteral("Нет текущей записи.")); }

    int clicks = 0;
    std::vector<int> values;
};

} // namespace

TEST(ConnectGuarded, MemberHandlerWithoutTheSignalsArguments)
{
    QPushButton button;
    Receiver r;
    // clicked carries a bool that plainClick() does not take; the connection has to drop it.
    connectGuarded(&button, &QPushButton::clicked, &r, &Receiver::plainClick);
    button.click();
    EXPECT_EQ(r.clicks, 1);
}

TEST(ConnectGuarded, HandlersGetTheSignalsArguments)
{
    QSpinBox spin;
    spin.setRange(0, 100);
    Receiver r;
    std::vector<int> seen;
    connectGuarded(&spin, &QSpinBox::valueChanged, &r, &Receiver::valueChange);
    connectGuarded(&spin, &QSpinBox::valueChanged, &r, [&](int v) { seen.push_back(v); });
    // The spin box starts at 0, so 7 and 9 are both real changes within the range and emit
    // valueChanged once each. Setting the same value twice would emit nothing the second time.
    spin.setValue(7);
    spin.setValue(9);
    EXPECT_EQ(r.values, (std::vector<int>{7, 9}));
    EXPECT_EQ(seen, (std::vector<int>{7, 9}));
}

TEST(ConnectGuarded, FailingHandlerIsShownAndTheSignalReturns)
{
    QPushButton button;
    Receiver r;
    connectGuarded(&button, &QPushButton::clicked, &r, &Receiver::failingClick);
    // Qt calls handlers in the order they were connected, so this one has to come second to show
    // anything.
    connectGuarded(&button, &QPushButton::clicked, &r, &Receiver::plainClick);
    ui::ScopedPrompt prompt;
    prompt->answerMessage(ui::Answer::Ok,
                          QStringLiteral("Описание: Нет текущей записи.\nНомер: 3021\nПричина: Ruvidadi.Database"));
    button.click();
    // The handler connected after the failing one still runs: the failure did not unwind the signal.
    EXPECT_EQ(r.clicks, 1);
}

TEST(ConnectGuarded, NoHandlerRunsOnceTheReceiverIsGone)
{
    QPushButton button;
    int runs = 0;
    {
        // The inner block destroys the receiver before the click. The counter lies outside it and
        // can still be read.
        Receiver r;
        connectGuarded(&button, &QPushButton::clicked, &r, [&] { ++runs; });
    }
    button.click();
    EXPECT_EQ(runs, 0);
}
