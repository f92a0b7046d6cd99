/*
 * Links one document file to a frame and shows as much of it as it may. createLink() resolves the
 * path against the allowed folder, tries a preview, and sets caption and height from the outcome.
 * source_ holds the path as given, while resolved_ is filled only for a file inside that folder;
 * previewing and opening by double click both depend on resolved_. close() returns the frame to
 * its unlinked state.
 */
#include "platform/ui/documentcontainer.h"

#include "platform/codepage.h"
#include "platform/ui/opener.h"
#include "platform/ui/twips.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMimeDatabase>
#include <QStackedWidget>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace ui
{

namespace
{

// A preview reads no more than this of a file.
constexpr qint64 previewLimit = 512 * 1024;
// Heights in twips: the designed height for a link alone, more for a preview (a few lines: the
// editor's answer rows under it must stay clear of its key row, which does not move).
constexpr int linkHeight = 615;
constexpr int previewHeight = 1215;

// HTML shown without anything fetched: no image, style sheet or other resource is loaded.
class InertBrowser : public QTextBrowser
{
  public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

} // namespace

DocumentContainer::DocumentContainer(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(1);
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("documentcaption"));
    caption_->setTextFormat(Qt::PlainText);
    layout->addWidget(caption_);
    pages_ = new QStackedWidget(this);
    text_ = new InertBrowser(pages_);
    // Clicking a link inside the preview leads nowhere: the browser neither loads the target nor
    // passes it to the system.
    text_->setOpenLinks(false);
    text_->setOpenExternalLinks(false);
    text_->setReadOnly(true);
    picture_ = new QLabel(pages_);
    picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pages_->addWidget(text_);
    pages_->addWidget(picture_);
    layout->addWidget(pages_, 1);
    pages_->hide();
    setToolTip(QStringLiteral("Двойной щелчок открывает документ"));
}

// Returns the canonical path of a regular file below allowedFolder, at any depth, or an empty
// string. A path that does not exist has an empty canonical form and so fails as well.
QString DocumentContainer::resolvedInside(const QString& path, const QString& allowedFolder)
{
    if (path.isEmpty() || allowedFolder.isEmpty())
        return {};
    const QString folder = QFileInfo(allowedFolder).canonicalFilePath();
    const QString file = QFileInfo(path).canonicalFilePath(); // ".." and symbolic links resolved
    if (folder.isEmpty() || file.isEmpty())
        return {};
    // The closing slash makes the comparison stop at a folder boundary: with the folder
    // /data/docs, the file /data/docs-old/a.txt does not match. A root folder already ends in one.
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    if (!file.startsWith(prefix) || !QFileInfo(file).isFile())
        return {};
    return file;
}

void DocumentContainer::createLink(const QString& path, const QString& allowedFolder)
{
    // Checked before close(), so a failed call leaves the earlier link in place. A file that
    // exists outside the allowed folder is no error: it is linked by name only.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        throw LinkError{linkFailed, QStringLiteral("Не удаётся связать документ: файл «%1» не найден.").arg(path)};
    close();
    source_ = path;
    resolved_ = resolvedInside(path, allowedFolder);
    previewed_ = !resolved_.isEmpty() && preview(resolved_);
    pages_->setVisible(previewed_);
    // caption() reads source_, resolved_ and previewed_, so all three must be set by now.
    caption_->setText(caption());
    // A preview needs room for a few lines; a link alone, one line for its caption.
    resize(width(), twipsToPixels(previewed_ ? previewHeight : linkHeight));
}

void DocumentContainer::close()
{
    source_.clear();
    resolved_.clear();
    previewed_ = false;
    text_->clear();
    picture_->clear();
    pages_->hide();
    caption_->clear();
    resize(width(), twipsToPixels(linkHeight));
}

QString DocumentContainer::caption() const
{
    if (source_.isEmpty())
        return {};
    const QString name = QFileInfo(source_).fileName();
    // Tested before previewed_, which is also false for a file outside the folder and would lead
    // to the text offering to open it.
    if (resolved_.isEmpty())
        return QStringLiteral("Связанный документ %1: лежит вне каталога документов и не может быть показан").arg(name);
    if (!previewed_)
        return QStringLiteral("Связанный документ %1 (двойной щелчок открывает его)").arg(name);
    return QStringLiteral("Связанный документ %1").arg(name);
}

// Chooses the page by file type and returns false when the file cannot be opened, read as an image
// or matched to a type shown here; the document then remains a plain link.
bool DocumentContainer::preview(const QString& resolved)
{
    QFile f(resolved);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Both the type detection and the text pages work from this first part, so of a 600 KB text
    // file the first 512 KB are shown.
    const QByteArray head = f.read(previewLimit);
    const QMimeType mime = QMimeDatabase().mimeTypeForFileNameAndData(resolved, head);
    // HTML has to be tested before plain text, because text/html also inherits text/plain and
    // would otherwise appear as source text.
    if (mime.inherits(QStringLiteral("text/html"))) {
        text_->setHtml(platform::decodeText(head));
        pages_->setCurrentWidget(text_);
        return true;
    }
    if (mime.name().startsWith(QLatin1String("image/"))) {
        QImageReader reader(resolved);
        const QImage image = reader.read();
        if (image.isNull())
            return false;
        picture_->setPixmap(QPixmap::fromImage(image));
        pages_->setCurrentWidget(picture_);
        return true;
    }
    if (mime.inherits(QStringLiteral("text/plain"))) {
        text_->setPlainText(platform::decodeText(head));
        pages_->setCurrentWidget(text_);
        return true;
    }
    return false;
}

void DocumentContainer::mouseDoubleClickEvent(QMouseEvent* event)
{
    QFrame::mouseDoubleClickEvent(event);
    // resolved_ is empty without a link and for a file outside the allowed folder, so neither is
    // opened.
    if (!resolved_.isEmpty())
        opener().open(resolved_);
}

} // namespace ui
