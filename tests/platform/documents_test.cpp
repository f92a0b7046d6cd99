/*
 * Tests how documents reach the user's folder and what the user is told afterwards. The
 * DocumentsFolder tests point the office code at a folder inside a temporary one, save through a
 * writer callback or a PendingDocument, and then list what is left on the disk. The Present tests
 * build a Delivery by hand, with an opener and a prompt that record what they were asked, and
 * check both the messages and the opened flag that present() sets.
 */
#include "platform/office/documents.h"
#include "platform/ui/opener.h"
#include "platform/ui/scriptedprompt.h"
#include "prompt_gtest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace
{

class DocumentsFolder : public testing::Test
{
  protected:
    // The folder is only named here and not made, which lets IsCreatedAtFirstUse see it appear.
    // The setting is not part of the fixture, so TearDown has to replace it before the temporary
    // folder goes.
    void SetUp() override { office::setDocumentsFolder(dir.filePath("Ruvidadi")); }
    void TearDown() override { office::setDocumentsFolder({}); }
    // Hidden files are listed too, so a temporary file with a leading dot would be noticed as a
    // leftover.
    QStringList files() const { return QDir(dir.filePath("Ruvidadi")).entryList(QDir::Files | QDir::Hidden); }
    QTemporaryDir dir;
};

TEST_F(DocumentsFolder, IsCreatedAtFirstUse)
{
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Ruvidadi")));
    EXPECT_EQ(office::documentsFolder(), QFileInfo(dir.filePath("Ruvidadi")).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(dir.filePath("Ruvidadi")).isDir());
}

TEST_F(DocumentsFolder, NamesAreTheTitleAndTheDateAndNeverAnExistingFile)
{
    // The colon and the slash each become an underscore and the spaces stay: "Тест: Алгебра/1"
    // gives "Тест_ Алгебра_1", then a space and the time.
    const QString first = office::newDocumentPath(QStringLiteral("Тест: Алгебра/1"), QStringLiteral("odt"));
    const QString name = QFileInfo(first).fileName();
    EXPECT_TRUE(name.startsWith(QStringLiteral("Тест_ Алгебра_1 "))) << name.toStdString();
    EXPECT_TRUE(name.endsWith(QStringLiteral(".odt")));
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral(" \\d{4}-\\d\\d-\\d\\d \\d\\d\\.\\d\\d\\.\\d\\d")).match(name).hasMatch());
    // newDocumentPath only chooses a name. The file has to be made here, or a second call within
    // the same second would have nothing to avoid.
    QFile taken(first);
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    const QString second = office::newDocumentPath(QStringLiteral("Тест: Алгебра/1"), QStringLiteral("odt"));
    // The clock may have moved on a second; either way the new name is free.
    EXPECT_NE(second, first);
    EXPECT_FALSE(QFileInfo::exists(second));
}

TEST_F(DocumentsFolder, AWrittenDocumentIsRenamedIntoPlace)
{
    // The writer is given a temporary path and returns its error text; a null string means that it
    // succeeded.
    const office::Delivery d =
        office::saveDocument(QStringLiteral("Копия"), QStringLiteral("txt"), [](const QString& tmp) {
            QFile f(tmp);
            if (!f.open(QIODevice::WriteOnly))
                return QStringLiteral("no");
            f.write("whole");
            return QString();
        });
    ASSERT_EQ(d.kind, office::Delivery::Kind::Saved);
    // Comparing the whole list shows two things: the document is there under its final name, and
    // no temporary file remains beside it.
    EXPECT_EQ(files(), QStringList{QFileInfo(d.path).fileName()});
    QFile f(d.path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("whole"));
}

TEST_F(DocumentsFolder, AFailedWriteLeavesNoFile)
{
    const office::Delivery d =
        office::saveDocument(QStringLiteral("Копия"), QStringLiteral("txt"), [](const QString& tmp) {
            QFile f(tmp);
            // Something is written before the error is returned, so that there really is a partial
            // file to remove.
            if (f.open(QIODevice::WriteOnly))
                f.write("half");
            return QStringLiteral("диск полон");
        });
    EXPECT_EQ(d.kind, office::Delivery::Kind::Failed);
    EXPECT_EQ(d.error, QStringLiteral("диск полон"));
    EXPECT_TRUE(files().isEmpty()) << files().join(',').toStdString();
}

TEST_F(DocumentsFolder, AnAbandonedDocumentLeavesNoFile)
{
    {
        // The block ends with the document never finished. The QFile is declared later, so it is
        // closed before the destructor of pending runs.
        office::PendingDocument pending(QStringLiteral("Печать"), QStringLiteral("pdf"));
        QFile f(pending.temporaryPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF");
    }
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(DocumentsFolder, NoFolderNoDocument)
{
    // A plain file stands where a parent folder is needed, so creating the folder fails whatever
    // rights the user running the tests has.
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    office::setDocumentsFolder(dir.filePath("file/Ruvidadi"));
    bool called = false;
    const office::Delivery d = office::saveDocument(QStringLiteral("x"), QStringLiteral("txt"), [&](const QString&) {
        called = true;
        return QString();
    });
    EXPECT_FALSE(called);
    EXPECT_EQ(d.kind, office::Delivery::Kind::Failed);
    EXPECT_FALSE(d.error.isEmpty());
}

TEST(Present, OpensASavedDocumentAndNamesItWhenTheDesktopCannot)
{
    ui::ScopedOpener opener;
    ui::ScopedPrompt prompt;
    office::Delivery saved;
    saved.kind = office::Delivery::Kind::Saved;
    saved.path = QStringLiteral("/docs/Копия.odt");
    office::present(saved);
    EXPECT_TRUE(saved.opened);
    EXPECT_TRUE(prompt->messages().isEmpty());

    // The same Delivery is presented again, so opened has to be set back from true to false and
    // not merely left alone.
    opener->setResult(false);
    // The answer is queued before the call, because present() shows its message and returns within
    // it.
    prompt->answerMessage(ui::Answer::Ok);
    office::present(saved);
    EXPECT_FALSE(saved.opened);
    ASSERT_EQ(prompt->messages().size(), 1);
    EXPECT_TRUE(prompt->messages()[0].text.contains(QDir::toNativeSeparators(QStringLiteral("/docs/Копия.odt"))));
    EXPECT_EQ(opener->opened(), (QStringList{"/docs/Копия.odt", "/docs/Копия.odt"}));
}

// The desktop's opener was found but could not open the file (no program for the type): the user
// must still learn where the file is.
TEST(Present, NamesTheFileWhenTheDesktopsOpenerEndsWithFailure)
{
    QTemporaryDir dir;
    const QString script = dir.filePath("xdg-open");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The script starts normally and fails only by its exit code, 3. An opener that checked no
    // more than whether the program started would report success.
    file.write("#!/bin/sh\necho 'no method available for opening' >&2\nexit 3\n");
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    std::unique_ptr<ui::Opener> previous = ui::replaceOpener(std::make_unique<ui::CommandOpener>(script));
    ui::ScopedPrompt prompt;
    prompt->answerMessage(ui::Answer::Ok);
    office::Delivery saved;
    saved.kind = office::Delivery::Kind::Saved;
    saved.path = dir.filePath("Результаты контроля.pdf");
    office::present(saved);
    // The previous opener is put back before the checks, since a failed ASSERT leaves the function
    // at once and would keep the script in place for later tests.
    ui::replaceOpener(std::move(previous));
    EXPECT_FALSE(saved.opened);
    ASSERT_EQ(prompt->messages().size(), 1);
    EXPECT_TRUE(prompt->messages()[0].text.contains(QDir::toNativeSeparators(saved.path)));
}

TEST(Present, TellsWhyADocumentWasNotMadeAndSaysNothingOfAPrintedOne)
{
    ui::ScopedOpener opener;
    ui::ScopedPrompt prompt;
    office::Delivery printed;
    printed.kind = office::Delivery::Kind::Printed;
    office::present(printed);
    EXPECT_TRUE(prompt->messages().isEmpty());
    office::Delivery failed;
    // No kind is set here, so it is the default kind of a Delivery that has to lead to the error
    // message.
    failed.error = QStringLiteral("диск полон");
    prompt->answerMessage(ui::Answer::Ok);
    office::present(failed);
    ASSERT_EQ(prompt->messages().size(), 1);
    EXPECT_TRUE(prompt->messages()[0].text.contains(QStringLiteral("диск полон")));
    EXPECT_TRUE(opener->opened().isEmpty());
}

} // namespace
