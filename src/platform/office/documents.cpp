/*
 * Names, writes and shows finished documents. saveDocument() makes a PendingDocument, which picks
 * a free path, lets the caller's function write to the temporary file, and commits it into a
 * Delivery that present() then opens or reports. The folder is looked up anew for each document,
 * so a change through setDocumentsFolder() affects the next one and leaves a pending one alone.
 */
#include "platform/office/documents.h"

#include "platform/ui/opener.h"
#include "platform/ui/prompt.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace office
{

namespace
{

QString& overrideFolder()
{
    static QString folder;
    return folder;
}

// Makes a title fit for a file name: "a/b:c" becomes "a_b_c". A title that is blank after trimming
// gets a default name.
QString safeTitle(const QString& title)
{
    QString out;
    for (QChar c : title.trimmed()) {
        const bool bad = c.category() == QChar::Other_Control || c == u'/' || c == u'\\' || c == u':' || c == u'*' ||
                         c == u'?' || c == u'"' || c == u'<' || c == u'>' || c == u'|';
        out += bad ? QChar(u'_') : c;
    }
    // A long test name would make a name the file system refuses.
    if (out.size() > 80)
        out.truncate(80);
    // A leading dot would hide the file on Unix systems. Replacing the first character ends the
    // loop after one pass: "..a" becomes "_.a".
    while (out.startsWith(u'.'))
        out[0] = u'_';
    return out.isEmpty() ? QStringLiteral("Документ") : out;
}

} // namespace

QString documentsFolder()
{
    QString folder = overrideFolder();
    if (folder.isEmpty()) {
        QString base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (base.isEmpty())
            base = QDir::homePath();
        folder = QDir(base).filePath(QStringLiteral("Ruvidadi"));
    }
    // mkpath() also succeeds when the folder already exists, so this runs on every call and
    // restores a folder deleted meanwhile.
    if (!QDir().mkpath(folder))
        return {};
    return QFileInfo(folder).absoluteFilePath();
}

void setDocumentsFolder(const QString& folder)
{
    overrideFolder() = folder;
}

// The path is only found free, not reserved; commit() deals with a file that takes the name later.
QString newDocumentPath(const QString& title, const QString& extension)
{
    const QString folder = documentsFolder();
    if (folder.isEmpty())
        return {};
    const QString stem =
        safeTitle(title) + u' ' + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    const QDir dir(folder);
    for (int n = 1;; ++n) {
        const QString name = (n == 1 ? stem : stem + QStringLiteral(" (%1)").arg(n)) + u'.' + extension;
        const QString path = dir.filePath(name);
        // exists() follows links and is false for a link whose target is gone, so links are tested
        // separately.
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            return path;
    }
}

PendingDocument::PendingDocument(const QString& title, const QString& extension)
    : path_(newDocumentPath(title, extension))
{
    if (path_.isEmpty())
        return;
    const QFileInfo target(path_);
    // The same folder keeps the renaming within one directory. "A.odt" is written as
    // ".A.odt.part", and a leftover of that name is removed first.
    temporary_ = target.dir().filePath(u'.' + target.fileName() + QStringLiteral(".part"));
    QFile::remove(temporary_);
}

// Cleans up when commit() was never reached, for instance because the writing function threw.
PendingDocument::~PendingDocument()
{
    if (!done_ && !temporary_.isEmpty())
        QFile::remove(temporary_);
}

Delivery PendingDocument::commit(const QString& writeError)
{
    Delivery d;
    // From here on commit() removes the temporary file itself when something fails, so the
    // destructor has nothing to do.
    done_ = true;
    QString error = writeError;
    // A missing folder replaces the caller's error. After that the first reason found is kept, and
    // the later steps are skipped.
    if (path_.isEmpty())
        error = QStringLiteral("нет папки документов");
    else if (error.isEmpty() && !QFileInfo(temporary_).isFile())
        error = QStringLiteral("файл не создан");
    // QFile::rename refuses an existing target, so a file that appeared meanwhile is kept.
    if (error.isEmpty() && !QFile::rename(temporary_, path_))
        error = QStringLiteral("файл не удалось переименовать");
    if (!error.isEmpty()) {
        if (!temporary_.isEmpty())
            QFile::remove(temporary_);
        d.error = error;
        return d;
    }
    d.kind = Delivery::Kind::Saved;
    d.path = path_;
    return d;
}

Delivery saveDocument(const QString& title, const QString& extension,
                      const std::function<QString(const QString& temporaryPath)>& write)
{
    PendingDocument pending(title, extension);
    // Without a path write is not called; commit() then returns the failure with its reason.
    if (!pending.isValid())
        return pending.commit();
    return pending.commit(write(pending.temporaryPath()));
}

void present(Delivery& delivery)
{
    switch (delivery.kind) {
    case Delivery::Kind::Printed:
        return;
    case Delivery::Kind::Failed:
        ui::prompt().message(QStringLiteral("Документ не создан: ") + delivery.error + u'.', ui::Buttons::Ok,
                             ui::Icon::Warning);
        return;
    case Delivery::Kind::Saved:
        // A failure to open leaves the delivery Saved, since the file exists; only opened tells
        // the difference.
        delivery.opened = ui::opener().open(delivery.path);
        if (!delivery.opened)
            ui::prompt().message(QStringLiteral("Документ сохранён в файле\n") +
                                     QDir::toNativeSeparators(delivery.path) +
                                     QStringLiteral("\nОткрыть его программой рабочего стола не удалось."),
                                 ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
}

} // namespace office
