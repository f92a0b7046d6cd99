/*
 * Checks that a text box gives a stored text back unchanged, whatever its line ends, while the
 * content is still what was stored, and joins its lines with CR LF once the content differs. One
 * list of cases, each pairing a stored string with the lines it should show, runs through three
 * parameterised tests: box untouched, changed at the end, and changed then undone. The plain tests
 * after them cover text set by the program and a line separator inside a paragraph.
 */
#include "platform/ui/textbox.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>

namespace
{

struct StoredCase {
    const char* name;
    QString stored;
    QStringList lines; // as the box shows them
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StoredCase; failures then print the case name.
void PrintTo(const StoredCase& c, std::ostream* os)
{
    *os << c.name;
}

QStringList shownLines(const ui::TextBox& box)
{
    QStringList out;
    // Even an empty document has one block, so an empty text gives one empty line and not an empty
    // list.
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

class StoredText : public ::testing::TestWithParam<StoredCase>
{
};

} // namespace

TEST_P(StoredText, UntouchedBoxGivesBackTheStoredTextByteForByte)
{
    const StoredCase& c = GetParam();
    ui::TextBox box;
    box.setStoredText(c.stored);
    EXPECT_EQ(shownLines(box), c.lines);
    EXPECT_EQ(box.storedText(), c.stored);
    EXPECT_EQ(box.storedText().toUtf8(), c.stored.toUtf8());
}

TEST_P(StoredText, ChangedBoxJoinsItsLinesWithCrLf)
{
    const StoredCase& c = GetParam();
    ui::TextBox box;
    box.setStoredText(c.stored);
    QTextCursor cursor(box.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("!"));
    QStringList expected = c.lines;
    // Needs at least one line in each case. For "mixed_and_trailing" the mark lands on the empty
    // fourth line: "a\r\nb\r\nc\r\n!".
    expected.last() += QLatin1Char('!');
    EXPECT_EQ(box.storedText(), expected.join(QStringLiteral("\r\n")));
}

TEST_P(StoredText, ChangeTypedAndUndoneIsNoChange)
{
    const StoredCase& c = GetParam();
    ui::TextBox box;
    box.setStoredText(c.stored);
    QTextCursor cursor(box.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("x"));
    cursor.deletePreviousChar();
    // Two edits have been made, yet the text is equal again, so noting only that an edit happened
    // would not pass here.
    EXPECT_EQ(box.storedText(), c.stored);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredText,
    ::testing::Values(
        StoredCase{
            "cr_lf", QStringLiteral("строка 1\r\nстрока 2"), {QStringLiteral("строка 1"), QStringLiteral("строка 2")}},
        StoredCase{
            "lf", QStringLiteral("строка 1\nстрока 2"), {QStringLiteral("строка 1"), QStringLiteral("строка 2")}},
        StoredCase{"lone_cr", QStringLiteral("a\rb"), {QStringLiteral("a"), QStringLiteral("b")}},
        StoredCase{"mixed_and_trailing",
                   QStringLiteral("a\r\nb\nc\r\n"),
                   {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QString()}},
        StoredCase{
            "blank_line_between", QStringLiteral("a\r\n\r\nb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        StoredCase{"no_break_space",
                   QStringLiteral("1\u00a0000\r\nруб."),
                   {QStringLiteral("1\u00a0000"), QStringLiteral("руб.")}},
        StoredCase{"one_line", QStringLiteral("Ваш уровень:"), {QStringLiteral("Ваш уровень:")}},
        StoredCase{"empty", QString(), {QString()}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextBox, TextPutInByTheProgramCountsAsChanged)
{
    ui::TextBox box;
    box.setStoredText(QStringLiteral("old\nstored"));
    box.setPlainText(QStringLiteral("new\nlines"));
    EXPECT_EQ(box.storedText(), QStringLiteral("new\r\nlines"));
    box.clear();
    EXPECT_EQ(box.storedText(), QString());
}

TEST(TextBox, BoxNeverGivenAStoredTextGivesCrLf)
{
    ui::TextBox box;
    box.setPlainText(QStringLiteral("a\nb"));
    EXPECT_EQ(box.storedText(), QStringLiteral("a\r\nb"));
}

TEST(TextBox, LineBreakOfShiftEnterIsStoredAsCrLf)
{
    ui::TextBox box;
    box.setStoredText(QStringLiteral("a"));
    QTextCursor cursor(box.document());
    cursor.movePosition(QTextCursor::End);
    // U+2028 breaks the line without starting a new block, so joining the blocks alone would leave
    // it in the text.
    cursor.insertText(QString(QChar::LineSeparator) + QStringLiteral("b"));
    EXPECT_EQ(box.storedText(), QStringLiteral("a\r\nb"));
}
