#pragma once

// The document container of a linked question: it holds a link to a whole document file (nothing
// embedded) and shows which document it is, with an inert preview where Qt can render the file
// itself: plain text, HTML (with nothing loaded from elsewhere and no link followed), pictures.
// It never starts another program by itself; a double click hands the document to the desktop's
// opener, which is the user's own explicit action.
//
// Only a document inside the allowed folder (the folder of the databases and documents), once
// ".." and symbolic links are resolved, is previewed or opened; any other shows as a link that
// cannot be displayed, and its file is not opened at all.

#include <QFrame>
#include <QString>

class QLabel;
class QStackedWidget;
class QTextBrowser;

namespace ui
{

class DocumentContainer : public QFrame
{
    Q_OBJECT

  public:
    // The error the link step raises when the file cannot be linked.
    static constexpr int linkFailed = 31031;

    explicit DocumentContainer(QWidget* parent = nullptr);

    // Links the whole file; raises db-style failures as LinkError. An empty name or a missing
    // file cannot be linked.
    void createLink(const QString& path, const QString& allowedFolder);
    // Drops the link (the container is empty afterwards).
    void close();

    // The file the container is linked to (empty when none).
    const QString& sourceDoc() const { return source_; }
    bool previewed() const { return previewed_; }
    // The caption line that names the document.
    QString caption() const;

    // Where the file lies inside the allowed folder, its resolved path; empty otherwise.
    static QString resolvedInside(const QString& path, const QString& allowedFolder);

    struct LinkError {
        int number = linkFailed;
        QString description;
    };

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    bool preview(const QString& resolved);

    QLabel* caption_;
    QStackedWidget* pages_;
    QTextBrowser* text_;
    QLabel* picture_;
    QString source_;
    QString resolved_;
    bool previewed_ = false;
};

} // namespace ui
