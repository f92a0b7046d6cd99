#pragma once

// Finished documents (printouts without a printer, word-processor and spreadsheet copies) are
// files in the program's documents folder: "Ruvidadi" in the user's documents location, created at
// first use. A document is written whole under a temporary name beside its final one and then
// renamed, so a copy that fails half way leaves no half file, and an existing file is never
// replaced.

#include <QString>
#include <functional>

namespace office
{

// How a finished document left the program.
struct Delivery {
    enum class Kind {
        Printed, // sent to a printer
        Saved,   // written as a file (path)
        Failed,  // nothing written; error says why
    };
    Kind kind = Kind::Failed;
    QString path;
    QString error;
    bool opened = false; // the desktop took the saved file to show it
};

// The folder, created when missing; empty when it cannot be created.
QString documentsFolder();
// Another folder instead (tests); an empty path puts the user's one back.
void setDocumentsFolder(const QString& folder);

// A path in the documents folder that no file has yet: the title (characters that cannot stand in
// a file name replaced by "_"), a blank, the date and time, and the extension; " (2)", " (3)" ...
// before the extension when that name is taken. Empty when there is no documents folder.
QString newDocumentPath(const QString& title, const QString& extension);

// A document being written: a temporary file beside a new document path. commit() renames it to
// that path; without a commit (or with an error) the temporary file is removed.
class PendingDocument
{
  public:
    PendingDocument(const QString& title, const QString& extension);
    ~PendingDocument();
    PendingDocument(const PendingDocument&) = delete;
    PendingDocument& operator=(const PendingDocument&) = delete;

    bool isValid() const { return !path_.isEmpty(); }
    const QString& temporaryPath() const { return temporary_; }
    // error: why writing failed, empty when the temporary file is complete.
    Delivery commit(const QString& error = {});

  private:
    QString path_;
    QString temporary_;
    bool done_ = false;
};

// Runs write with the temporary path of a new document and commits it. write returns an error
// text, empty on success.
Delivery saveDocument(const QString& title, const QString& extension,
                      const std::function<QString(const QString& temporaryPath)>& write);

// Hands a saved document to the desktop's default application; when that cannot be done a message
// names the file. A failed delivery is reported with its reason. A printed one needs nothing.
void present(Delivery& delivery);

} // namespace office
