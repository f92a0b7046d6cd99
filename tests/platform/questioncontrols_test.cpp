// The image control, the document container and the spin control of the question editor.

#include "platform/ui/documentcontainer.h"
#include "platform/ui/imagebox.h"
#include "platform/ui/opener.h"
#include "platform/ui/updown.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTextBrowser>

namespace
{

// PNG is lossless and this format has no transparency, so a test can compare the decoded pixels
// exactly with the colour given here.
QByteArray png(QSize size, QColor color)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(color);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return bytes;
}

// Returns void because ASSERT_TRUE needs it. A failed open leaves just this helper; the calling
// test is marked as failed but runs on.
void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(ImageBox, DecodesInMemoryAtNaturalSizeAndKeepsThePictureOnARejectedOne)
{
    ui::ImageBox box;
    box.setEmptySize(QSize(105, 49));
    EXPECT_FALSE(box.hasPicture());
    EXPECT_EQ(box.size(), QSize(105, 49));
    ASSERT_TRUE(box.loadFromData(png(QSize(30, 20), Qt::red)));
    EXPECT_EQ(box.size(), QSize(30, 20));
    EXPECT_FALSE(box.loadFromData(QByteArray("not a picture")));
    // The first 20 bytes still hold the PNG signature, so this covers data that starts like a
    // picture but cannot be decoded, unlike the plain text before it.
    EXPECT_FALSE(box.loadFromData(png(QSize(30, 20), Qt::red).left(20))); // cut short
    // Both rejected loads left the earlier picture in place.
    EXPECT_EQ(box.pictureSize(), QSize(30, 20));
    // An empty name succeeds and clears the picture, which returns the box to its empty size; a
    // name that leads to no file is a failure instead.
    EXPECT_TRUE(box.loadFile(QString())); // an empty name gives an empty picture
    EXPECT_FALSE(box.hasPicture());
    EXPECT_EQ(box.size(), QSize(105, 49));
    EXPECT_FALSE(box.loadFile(QStringLiteral("/no/such/file.png")));
}

// The editor disables the question frame while browsing; the picture of the shown question must
// still show its own colours, not the greyed look of a disabled control.
TEST(ImageBox, ShowsThePictureInItsColoursInsideADisabledFrame)
{
    QWidget frame;
    auto* box = new ui::ImageBox(&frame);
    ASSERT_TRUE(box->loadFromData(png(QSize(30, 20), QColor(200, 30, 40))));
    for (bool enabled : {true, false}) {
        // Disabling a parent disables its children too, so the box itself is disabled in the
        // second round.
        frame.setEnabled(enabled);
        // grab() paints the widget into a pixmap without a window having to be shown.
        const QImage shown = box->grab().toImage();
        ASSERT_EQ(shown.size(), QSize(30, 20));
        for (QPoint p : {QPoint(0, 0), QPoint(15, 10), QPoint(29, 19)})
            EXPECT_EQ(shown.pixelColor(p), QColor(200, 30, 40)) << (enabled ? "enabled" : "disabled") << p.x();
    }
}

TEST(DocumentContainer, OnlyDocumentsInsideTheFolderArePreviewed)
{
    QTemporaryDir folder, elsewhere;
    QDir(folder.path()).mkpath(QStringLiteral("docs"));
    const QString text = QDir(folder.path()).filePath(QStringLiteral("docs/a.txt"));
    write(text, QStringLiteral("Условие задачи").toUtf8());
    const QString cp1251 = QDir(folder.path()).filePath(QStringLiteral("docs/b.txt"));
    // These bytes are not valid UTF-8, while the first file is; both must be previewed, and the
    // check after the loop shows that this one is decoded to the right letters.
    write(cp1251, QByteArray("\xd3\xf1\xeb\xee\xe2\xe8\xe5")); // "Условие" in Windows-1251
    const QString picture = QDir(folder.path()).filePath(QStringLiteral("docs/c.png"));
    write(picture, png(QSize(10, 10), Qt::blue));
    const QString word = QDir(folder.path()).filePath(QStringLiteral("docs/d.doc"));
    write(word, QByteArray("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", 8));
    const QString outside = QDir(elsewhere.path()).filePath(QStringLiteral("e.txt"));
    write(outside, "outside");
    const QString link = QDir(folder.path()).filePath(QStringLiteral("docs/link.txt"));
    // The link itself lies in the folder and its target does not, so a check on the path text
    // alone would let it through.
    ASSERT_TRUE(QFile::link(outside, link));

    // The two flags differ for d.doc: it lies inside the folder and may be linked, but gets no
    // preview.
    struct Row {
        QString path;
        bool previewed;
        bool inside;
    };
    const Row rows[] = {
        {text, true, true},
        {cp1251, true, true},
        {picture, true, true},
        {word, false, true},
        {outside, false, false},
        {link, false, false}, // a symbolic link out of it
        {folder.path() + QStringLiteral("/docs/../../") + QDir(elsewhere.path()).dirName() + "/e.txt", false, false},
    };
    ui::DocumentContainer c;
    for (const Row& r : rows) {
        // One container serves the whole table, so a refused row also proves that the preview of
        // an earlier row is gone.
        c.createLink(r.path, folder.path());
        // The path is kept as it was given, even for a file outside the folder, which is refused a
        // preview but raises no error.
        EXPECT_EQ(c.sourceDoc(), r.path);
        EXPECT_EQ(c.previewed(), r.previewed) << r.path.toStdString();
        EXPECT_EQ(ui::DocumentContainer::resolvedInside(r.path, folder.path()).isEmpty(), !r.inside)
            << r.path.toStdString();
    }
    c.createLink(cp1251, folder.path());
    EXPECT_TRUE(c.findChild<QTextBrowser*>()->toPlainText().startsWith(QStringLiteral("Условие")));
}

TEST(DocumentContainer, AFileThatCannotBeLinkedRaisesAndHtmlLoadsNothing)
{
    QTemporaryDir folder;
    ui::DocumentContainer c;
    // An empty path and a missing file raise, in contrast to an existing file outside the folder,
    // and leave no source document behind.
    EXPECT_THROW(c.createLink(QString(), folder.path()), ui::DocumentContainer::LinkError);
    EXPECT_THROW(c.createLink(folder.filePath(QStringLiteral("none.txt")), folder.path()),
                 ui::DocumentContainer::LinkError);
    EXPECT_TRUE(c.sourceDoc().isEmpty());

    write(folder.filePath(QStringLiteral("pic.png")), png(QSize(5, 5), Qt::red));
    const QString html = folder.filePath(QStringLiteral("a.html"));
    // The picture exists next to the page, so the failed load further down comes from the browser
    // refusing resources, not from a missing file.
    write(html, "<html><body><p>Схема</p><img src=\"pic.png\"><a href=\"file:///etc/passwd\">x</a></body></html>");
    c.createLink(html, folder.path());
    ASSERT_TRUE(c.previewed());
    auto* browser = c.findChild<QTextBrowser*>();
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Схема")));
    EXPECT_FALSE(browser->openLinks());
    EXPECT_FALSE(browser->openExternalLinks());
    EXPECT_FALSE(browser->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic.png"))).isValid());
    c.close();
    EXPECT_TRUE(c.sourceDoc().isEmpty());
}

TEST(DocumentContainer, OpensOnlyOnADoubleClickAndOnlyInsideTheFolder)
{
    QTemporaryDir folder, elsewhere;
    const QString inside = folder.filePath(QStringLiteral("a.doc"));
    write(inside, "doc");
    const QString outside = elsewhere.filePath(QStringLiteral("b.doc"));
    write(outside, "doc");
    auto scripted = std::make_unique<ui::ScriptedOpener>();
    // Kept because ownership moves into replaceOpener(); the pointer is good until the previous
    // opener is put back at the end, so the recorded paths must be read before that.
    ui::ScriptedOpener* opener = scripted.get();
    auto previous = ui::replaceOpener(std::move(scripted));
    ui::DocumentContainer c;
    c.resize(200, 60);
    // Sends the event straight to the container, without a window or a real mouse; the resize
    // above makes sure that the point (5, 5) lies within it.
    auto doubleClick = [&] {
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(&c, &e);
    };
    c.createLink(inside, folder.path());
    EXPECT_TRUE(opener->opened().isEmpty()); // linking opens nothing
    doubleClick();
    c.createLink(outside, folder.path());
    doubleClick();
    // One entry for two double clicks: the outside file was never passed on. The opener gets the
    // canonical path, which can differ from the linked one if the temporary folder is reached
    // through a symbolic link.
    EXPECT_EQ(opener->opened(), QStringList{QFileInfo(inside).canonicalFilePath()});
    ui::replaceOpener(std::move(previous));
}

TEST(UpDown, StepsWithinItsBoundsIntoItsBuddy)
{
    QLineEdit buddy;
    ui::UpDown spin;
    spin.setRange(-99, 99);
    spin.setBuddy(&buddy);
    struct Row {
        QString typed;
        int steps;
        QString after;
    };
    // The order of the rows matters, as the control remembers its value: "abc" is no number, so
    // the step starts from the 5 of the row before and gives 6. A typed number is brought into the
    // range before the step, so "500" counts as 99 and one down gives 98. The result is limited as
    // well: 98 + 3 stops at 99.
    const Row rows[] = {
        {"0", 1, "1"}, {"98", 3, "99"}, {"-99", -1, "-99"}, {"7", -2, "5"}, {"abc", 1, "6"}, {"500", -1, "98"},
    };
    for (const Row& r : rows) {
        buddy.setText(r.typed);
        spin.stepBy(r.steps);
        EXPECT_EQ(buddy.text(), r.after) << r.typed.toStdString();
        EXPECT_EQ(spin.value(), r.after.toInt());
    }
}
