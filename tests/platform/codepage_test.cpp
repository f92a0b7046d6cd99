/*
 * Checks conversion between Unicode text and Windows-1251 bytes, first for single characters and
 * then for line splitting, whole files and a writer on a device. Expected bytes are written out as
 * literals, so an error made the same way in both directions still shows. Helper functions supply
 * the full byte range and the Russian alphabet, and parameterized suites hold the single-character
 * and line-splitting cases. File tests use a stored sample or a temporary folder, and a small
 * device with limited room makes a write fail on purpose.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

namespace
{

// Each byte's position equals its value, so after decoding, text.at(0x98) is the character made
// from byte 0x98.
QByteArray everyByte()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    return bytes;
}

// А to я are 64 consecutive code points, U+0410 to U+044F. Ё (U+0401) and ё (U+0451) lie outside
// that run and are added at the end, at indexes 64 and 65.
QString everyCyrillicLetter()
{
    QString s;
    for (char16_t c = u'А'; c <= u'я'; ++c)
        s.append(QChar(c));
    return s + QStringLiteral("Ёё");
}

TEST(CodePage, EveryByteValueComesBackUnchanged)
{
    const QByteArray bytes = everyByte();
    const QString text = platform::fromCp1251(bytes);
    // Checked as fatal because the text is indexed at 0x98 further down.
    ASSERT_EQ(text.size(), 256);
    QSet<QChar> distinct(text.begin(), text.end());
    EXPECT_EQ(distinct.size(), 256) << "two byte values share a character";
    // The one value the code page leaves undefined still needs a character of its own.
    EXPECT_EQ(text.at(0x98), QChar(0x98));
    EXPECT_EQ(platform::toCp1251(text), bytes);
}

TEST(CodePage, EveryCyrillicLetterHasItsWindows1251Byte)
{
    const QByteArray bytes = platform::toCp1251(everyCyrillicLetter());
    ASSERT_EQ(bytes.size(), 66);
    // The 64 letters keep their order in the code page, so letter i has byte 0xC0 + i: А is 0xC0
    // and я is 0xFF. The cast to quint8 matters because a signed char would compare as a negative
    // number.
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(quint8(bytes[i]), 0xC0 + i) << "letter " << i;
    EXPECT_EQ(quint8(bytes[64]), 0xA8); // Ё
    EXPECT_EQ(quint8(bytes[65]), 0xB8); // ё
    EXPECT_EQ(platform::fromCp1251(bytes), everyCyrillicLetter());
}

struct CharCase {
    const char* name;
    char16_t character;
    quint8 byte;
};

// GoogleTest finds this overload by argument type and shows the case name instead of the raw bytes
// of the struct.
void PrintTo(const CharCase& c, std::ostream* os)
{
    *os << c.name;
}

class CodePageSigns : public ::testing::TestWithParam<CharCase>
{
};

TEST_P(CodePageSigns, MapBothWays)
{
    const CharCase& c = GetParam();
    // The count-and-character constructor keeps the "nul" case at one byte, where a C string would
    // end before it.
    EXPECT_EQ(platform::toCp1251(QString(QChar(c.character))), QByteArray(1, char(c.byte)));
    EXPECT_EQ(platform::fromCp1251(QByteArray(1, char(c.byte))), QString(QChar(c.character)));
}

// The last argument turns each case name into part of the test name, so names must be unique and
// use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CodePageSigns,
                         ::testing::Values(CharCase{"numero_sign", u'№', 0xB9}, CharCase{"euro", u'€', 0x88},
                                           CharCase{"left_guillemet", u'«', 0xAB}, CharCase{"em_dash", u'—', 0x97},
                                           CharCase{"no_break_space", u'\u00A0', 0xA0},
                                           CharCase{"ukrainian_ghe", u'Ґ', 0xA5}, CharCase{"cr", u'\r', 0x0D},
                                           CharCase{"nul", u'\0', 0x00}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CodePage, CharactersOutsideTheCodePageBecomeQuestionMarksAndAreCounted)
{
    // Starts at -1 so that a count which is never stored cannot pass for a result.
    qsizetype lost = -1;
    const QString text = QStringLiteral("a") + QChar(0x4E2D) + QStringLiteral("б") +
                         QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("c");
    // The four UTF-8 bytes decode to one character held as two QChars, a surrogate pair. It must
    // give one question mark and count once, so with U+4E2D the total is 2, not 3.
    EXPECT_EQ(platform::toCp1251(text, &lost), QByteArray("a?\xE1?c"));
    EXPECT_EQ(lost, 2);
    // The same variable still holds 2 here, so reading 0 shows that the count is set anew by the
    // call and not added to.
    platform::toCp1251(QStringLiteral("всё"), &lost);
    EXPECT_EQ(lost, 0);
}

struct LineCase {
    const char* name;
    QString text;
    platform::LineEnds ends;
    QStringList lines;
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

class SplitLines : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(SplitLines, GivesTheLinesWithoutTheirEnds)
{
    EXPECT_EQ(platform::splitLines(GetParam().text, GetParam().ends), GetParam().lines);
}

using platform::LineEnds;
// An end closes a line and does not open another: "a\r\nb\r\n" gives two lines, empty text gives
// none and "\r\n" gives one empty line. CR followed by LF is one end, but LF followed by CR is two
// under Any. Under CrLfOrCr a lone LF stays in the line as an ordinary character.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitLines,
    ::testing::Values(LineCase{"crlf", "a\r\nb\r\n", LineEnds::CrLfOrCr, {"a", "b"}},
                      LineCase{"last_line_without_end", "a\r\nb", LineEnds::CrLfOrCr, {"a", "b"}},
                      LineCase{"lone_cr", "a\rb\r", LineEnds::CrLfOrCr, {"a", "b"}},
                      LineCase{"lone_lf_is_a_character", "a\nb\r\nc", LineEnds::CrLfOrCr, {"a\nb", "c"}},
                      LineCase{"lone_lf_ends_a_line", "a\nb\r\nc", LineEnds::Any, {"a", "b", "c"}},
                      LineCase{"lf_then_cr_is_two_ends", "a\n\rb", LineEnds::Any, {"a", "", "b"}},
                      LineCase{"lf_then_cr_keeps_the_lf", "a\n\rb", LineEnds::CrLfOrCr, {"a\n", "b"}},
                      LineCase{"cr_cr_lf_is_an_empty_line", "a\r\r\nb", LineEnds::CrLfOrCr, {"a", "", "b"}},
                      LineCase{"empty_text", "", LineEnds::Any, {}},
                      LineCase{"one_empty_line", "\r\n", LineEnds::Any, {""}},
                      LineCase{"empty_lines_in_between", "a\r\n\r\n\r\nb", LineEnds::CrLfOrCr, {"a", "", "", "b"}},
                      LineCase{"lone_lf_at_the_end_stays", "a\n", LineEnds::CrLfOrCr, {"a\n"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CodePage, ReadsAWindows1251FileWithEveryCyrillicLetter)
{
    const auto lines = platform::readTextFile(RUVIDADI_TEST_DATA "/cp1251_alphabet.txt", LineEnds::CrLfOrCr);
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), 5);
    EXPECT_EQ(lines->at(0), "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
    EXPECT_EQ(lines->at(1), "абвгдеёжзийклмнопрстуфхцчшщъыьэюя");
    // 33 letters in each case, 66 together, which ties the sample to the helper's alphabet.
    EXPECT_EQ(lines->at(0).size() + lines->at(1).size(), everyCyrillicLetter().size());
    EXPECT_EQ(lines->at(2), "№ 1 «Ёлка» — тест; цена 100 €");
    EXPECT_EQ(lines->at(3), "");
    EXPECT_EQ(lines->at(4), "Ґґ Єє Іі Її Ўў Ћћ Љљ Њњ");
}

TEST(CodePage, WritingBackWhatWasReadGivesTheSameBytes)
{
    QFile file(RUVIDADI_TEST_DATA "/cp1251_alphabet.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray original = file.readAll();
    // readAll left the position at the end, so without the rewind readLines would find nothing.
    file.seek(0);
    const QStringList lines = platform::readLines(file, LineEnds::CrLfOrCr);

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    platform::Cp1251Writer writer(out);
    for (const QString& line : lines)
        writer.writeLine(line);
    EXPECT_TRUE(writer.ok());
    // Holds only while the sample ends each line, the last one too, with CR LF, because writeLine
    // adds that pair. A sample saved with other line ends would fail here.
    EXPECT_EQ(out.data(), original);
}

TEST(CodePage, MissingFileReadsAsNothing)
{
    // An empty optional tells a missing file apart from an existing file without lines.
    EXPECT_EQ(platform::readTextFile(RUVIDADI_TEST_DATA "/no such file.txt", LineEnds::Any), std::nullopt);
}

TEST(Cp1251Writer, WritesExactlyTheBytesAskedFor)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    platform::Cp1251Writer writer(out);
    // write adds nothing to the text, while writeLine appends CR LF, even to an empty line.
    writer.write(u"Дисциплина:Гео\n"); // a line of the special text format that ends with LF alone
    writer.writeLine(u"Тема:");
    writer.writeLine(u"");
    writer.write(u"конец");
    EXPECT_TRUE(writer.ok());
    EXPECT_EQ(out.data(), QByteArray("\xC4\xE8\xF1\xF6\xE8\xEF\xEB\xE8\xED\xE0:\xC3\xE5\xEE\n"
                                     "\xD2\xE5\xEC\xE0:\r\n"
                                     "\r\n"
                                     "\xEA\xEE\xED\xE5\xF6"));
}

// Accepts a fixed number of bytes, then refuses, as a full disk does.
class FullDevice : public QIODevice
{
  public:
    explicit FullDevice(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }
    QByteArray written;

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Takes as much as still fits and reports that length, so a write may be cut short. With no
    // room left it returns -1, which is QIODevice's sign for an error.
    qint64 writeData(const char* data, qint64 len) override
    {
        const qint64 n = std::min(len, room_ - qint64(written.size()));
        if (n <= 0)
            return -1;
        written.append(data, n);
        return n;
    }

  private:
    qint64 room_;
};

TEST(Cp1251Writer, ReportsAFailedWriteAndWritesNothingAfterIt)
{
    // The three letters of the first line and its CR LF are exactly 5 bytes, so that line fits and
    // the next one finds no room.
    FullDevice device(5);
    platform::Cp1251Writer writer(device);
    writer.writeLine(u"абв");
    EXPECT_TRUE(writer.ok());
    writer.writeLine(u"где");
    EXPECT_FALSE(writer.ok());
    writer.writeLine(u"x");
    EXPECT_FALSE(writer.ok());
    EXPECT_EQ(device.written, QByteArray("\xE0\xE1\xE2\r\n"));
}

TEST(CodePage, TextFileIsReplacedByTheLinesEachEndingInCrLf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("velrconf.ini");
    {
        // The old content is longer than the new one, so a file overwritten without being cut
        // would keep a tail of it. The block closes the file before writeTextFile opens the path.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("a much longer old content that must not survive\r\n");
    }
    qsizetype lost = -1;
    ASSERT_TRUE(platform::writeTextFile(path, {"DSN=Д:\\база", "DSN1=", "X=€"}, &lost));
    EXPECT_EQ(lost, 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("DSN=\xC4:\\\xE1\xE0\xE7\xE0\r\nDSN1=\r\nX=\x88\r\n"));
}

TEST(CodePage, TextFileInAMissingFolderIsNotWritten)
{
    QTemporaryDir dir;
    EXPECT_FALSE(platform::writeTextFile(dir.filePath("missing/velrconf.ini"), {"DSN="}));
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/velrconf.ini")));
}

// A linked document is shown and copied as the same text whichever way it was saved.
TEST(CodePage, LinkedDocumentTextIsUtf8OrTheCyrillicCodePage)
{
    // The bytes C4 E0 are not valid UTF-8, since E0 cannot continue the sequence that C4 starts,
    // so they are read as Windows-1251. The mark is dropped in either case and does not decide the
    // encoding.
    const std::pair<QByteArray, QString> cases[] = {
        {QByteArray("\xD0\x94\xD0\xB0"), QStringLiteral("Да")},             // UTF-8
        {QByteArray("\xEF\xBB\xBF\xD0\x94\xD0\xB0"), QStringLiteral("Да")}, // with its byte-order mark
        {QByteArray("\xC4\xE0"), QStringLiteral("Да")},                     // Windows-1251
        {QByteArray("\xEF\xBB\xBF\xC4\xE0"), QStringLiteral("Да")},         // a mark before other bytes
        {QByteArray(), QString()},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(platform::decodeText(bytes), text) << bytes.toHex().toStdString();
}

} // namespace
