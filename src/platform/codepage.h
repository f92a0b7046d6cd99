#pragma once

// Text files of the system (velrconf.ini, the special text format) are in the Windows Cyrillic code
// page, Windows-1251, without a byte-order mark. Pictures travel through the engine as text of one
// character per byte, so the two conversions below must give back every byte value unchanged.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

class QIODevice;

namespace platform
{

// One character per byte; every byte value 0..255 has its own character (0x98, which the code page
// leaves undefined, is U+0098), so toCp1251(fromCp1251(b)) == b for any bytes b.
QString fromCp1251(QByteArrayView bytes);

// A linked document's text: UTF-8 (its byte-order mark dropped) when it is valid UTF-8, else the
// Windows Cyrillic code page, in which the system's own text files are written.
QString decodeText(const QByteArray& bytes);

// A character the code page cannot hold is written as '?', as Windows does; *unmappable (when
// given) receives how many there were, so a caller can tell the user that text was lost.
QByteArray toCp1251(QStringView text, qsizetype* unmappable = nullptr);

enum class LineEnds {
    CrLfOrCr, // CR LF or a lone CR ends a line; a lone LF is a character of its line
    Any,      // CR LF, a lone LF or a lone CR ends a line
};

// The lines without their terminators. A last line without a terminator is a line; the empty text
// after a final terminator is not ("a\r\n" is one line, "" none, "\r\n" one empty line).
QStringList splitLines(QStringView text, LineEnds ends);

// Reads the rest of the device as Windows-1251 text and splits it into lines.
QStringList readLines(QIODevice& device, LineEnds ends);

// Nothing when the file cannot be opened or read.
std::optional<QStringList> readTextFile(const QString& path, LineEnds ends);

// Writes Windows-1251 text byte for byte: write() adds nothing, writeLine() adds CR LF. After a
// failed write nothing more is written and ok() stays false.
class Cp1251Writer
{
  public:
    explicit Cp1251Writer(QIODevice& device) : device_(device) {}

    void write(QStringView text);
    void writeLine(QStringView text);

    bool ok() const { return ok_; }
    qsizetype unmappable() const { return unmappable_; }

  private:
    void writeBytes(const QByteArray& bytes);

    QIODevice& device_;
    bool ok_ = true;
    qsizetype unmappable_ = 0;
};

// Replaces the file by the lines, each ending in CR LF (the last one too). The new content takes
// the place of the old one only once it is completely written, so a failed write (a full disk, a
// folder without write rights) leaves the old file as it was. False on failure. *unmappable as for
// toCp1251.
bool writeTextFile(const QString& path, const QStringList& lines, qsizetype* unmappable = nullptr);

} // namespace platform
