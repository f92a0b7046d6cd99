#pragma once

// A word-processor document built inside the program, with the operations the copies use: text and
// paragraph marks appended at the end (the copies always insert after what they wrote last),
// inline pictures and embedded documents. The real word processor writes it as an OpenDocument
// text file; tests read its paragraphs.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace office
{

struct Run {
    enum class Kind {
        Text,    // text as inserted; line ends inside it break the line within the paragraph
        Picture, // an image file's bytes, unchanged
        Html,    // an embedded document's content read as HTML
    };
    Kind kind = Kind::Text;
    QString text;     // Text, Html
    QByteArray bytes; // Picture
};

struct Paragraph {
    std::vector<Run> runs;
    // The paragraph's text; a picture stands as U+FFFC, an embedded HTML document as its plain text.
    QString text() const;
};

class WordDocument
{
  public:
    WordDocument();

    void insertAfter(const QString& text);
    void insertParagraphAfter();
    // Inserts the image inline where the text stands. False (nothing inserted) when the bytes are
    // not an image that can be shown.
    bool addPicture(const QByteArray& bytes);

    enum class Embedded {
        Content, // the document's content is in (plain text, HTML or a picture)
        Named,   // a kind that cannot be read here: a line names the file instead
        Missing, // no such file, or it cannot be read: nothing inserted
    };
    Embedded addEmbedded(const QString& path);

    // Every paragraph, the last one being where the text stands now.
    const std::vector<Paragraph>& paragraphs() const { return paragraphs_; }
    // The texts of the paragraphs; an empty last paragraph after the last mark is left out, as a
    // word processor shows a document that ends with a paragraph mark.
    QStringList texts() const;
    // The pictures in document order.
    std::vector<QByteArray> pictures() const;

  private:
    Run& textRun();
    std::vector<Paragraph> paragraphs_;
};

// The line that names a document whose kind cannot be embedded.
QString namedDocumentLine(const QString& path);

} // namespace office
