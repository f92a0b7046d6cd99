/*
 * Asks the user through Qt message boxes and file dialogs, or through another prompt installed in
 * their place. prompt() prefers the installed one and falls back to a single RealPrompt. Its
 * message box comes from makeMessageBox, and its three file choices share runFileDialog, which
 * configures the dialog with setUpFileDialog and so with qtNameFilters. Both paths ask hasDisplay
 * before they build a window; without a display they report the attempt and answer as a user who
 * cancels, or with Ok where the box offers nothing else.
 */
#include "platform/ui/prompt.h"

#include "platform/paths.h"
#include "platform/ui/scriptedprompt.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace ui
{

namespace
{

// Without a display (offscreen, as the tests run) a real box would wait for a click that never
// comes; say so instead and answer as the default button would.
bool hasDisplay()
{
    const QString platform = QGuiApplication::platformName();
    // The cast also fails when there is no application or one without widgets, since message boxes
    // and file dialogs need a QApplication.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) && platform != QLatin1String("offscreen") &&
           platform != QLatin1String("minimal");
}

void reportHeadless(const QString& what)
{
    const QString message = QStringLiteral("real %1 without a display (no scripted prompt installed)").arg(what);
    // reportPromptFailure aborts the program when no handler is installed, so without one this
    // only logs a warning and the caller goes on with its default answer.
    if (hasPromptFailureHandler())
        reportPromptFailure(message);
    else
        qWarning("%s", qUtf8Printable(message));
}

QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::None:
        return QMessageBox::NoIcon;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QString patternsOf(const QString& commonDialogPatterns)
{
    QStringList patterns;
    for (const QString& p : commonDialogPatterns.split(u';', Qt::SkipEmptyParts)) {
        const QString t = p.trimmed();
        if (!t.isEmpty())
            patterns.append(t);
    }
    return patterns.join(u' ');
}

std::optional<QString> runFileDialog(FileDialog kind, const FileRequest& request)
{
    if (!hasDisplay()) {
        reportHeadless(QStringLiteral("file dialog \"%1\"").arg(request.title));
        return std::nullopt;
    }
    QFileDialog dialog(QApplication::activeWindow());
    setUpFileDialog(dialog, kind, request);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    // An accepted dialog that yields no name counts as cancelled, so a returned path is not empty.
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(chosen.first());
}

class RealPrompt : public Prompt
{
  public:
    Answer message(const QString& text, Buttons buttons, Icon icon, const QString& caption) override
    {
        const Answer byDefault = buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
        if (!hasDisplay()) {
            reportHeadless(QStringLiteral("message box \"%1\"").arg(text));
            return byDefault;
        }
        const std::unique_ptr<QMessageBox> box =
            makeMessageBox(text, buttons, icon, caption, QApplication::activeWindow());
        box->exec();
        // Only a click on OK counts as consent: however else an OkCancel box is closed, byDefault
        // makes it Cancel, while an Ok-only box answers Ok in either case.
        return box->clickedButton() == box->button(QMessageBox::Ok) ? Answer::Ok : byDefault;
    }

    std::optional<QString> openFile(const FileRequest& request) override
    {
        return runFileDialog(FileDialog::Open, request);
    }
    std::optional<QString> saveFile(const FileRequest& request) override
    {
        return runFileDialog(FileDialog::Save, request);
    }
    std::optional<QString> chooseFolder(const FileRequest& request) override
    {
        return runFileDialog(FileDialog::Folder, request);
    }
};

std::unique_ptr<Prompt>& installed()
{
    static std::unique_ptr<Prompt> p;
    return p;
}

} // namespace

std::unique_ptr<QMessageBox> makeMessageBox(const QString& text, Buttons buttons, Icon icon, const QString& caption,
                                            QWidget* parent)
{
    // NoButton starts the box without buttons, so those added below are the only ones. The caller
    // owns the box even when it has a parent.
    auto box = std::make_unique<QMessageBox>(qtIcon(icon), caption.isEmpty() ? applicationTitle : caption, text,
                                             QMessageBox::NoButton, parent);
    // Texts carry user data and database errors; "<" in them must show as "<", not as markup.
    box->setTextFormat(Qt::PlainText);
    QPushButton* ok = box->addButton(QMessageBox::Ok);
    ok->setText(QStringLiteral("OK"));
    if (buttons == Buttons::OkCancel) {
        // Enter or Escape on a question that deletes must not delete.
        QPushButton* cancel = box->addButton(QMessageBox::Cancel);
        cancel->setText(QStringLiteral("Отмена"));
        box->setDefaultButton(cancel);
        box->setEscapeButton(cancel);
    } else {
        box->setDefaultButton(ok);
        box->setEscapeButton(ok);
    }
    return box;
}

void setUpFileDialog(QFileDialog& dialog, FileDialog kind, const FileRequest& request)
{
    QString title = request.title;
    if (title.isEmpty())
        title = kind == FileDialog::Save   ? QStringLiteral("Сохранить как")
                : kind == FileDialog::Open ? QStringLiteral("Открыть")
                                           : QStringLiteral("Обзор папок");
    dialog.setWindowTitle(title);
    switch (kind) {
    case FileDialog::Open:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileDialog::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        break;
    case FileDialog::Folder:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    const QStringList filters = qtNameFilters(request.filter);
    if (kind != FileDialog::Folder && !filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // filterIndex counts from 1 and the list from 0. With two filters, 0 selects the first,
        // and 5 becomes 2, thus at(1), the last. The check for an empty list above keeps the upper
        // bound at 1 or more, as clamp needs.
        const int index = std::clamp(request.filterIndex, 1, int(filters.size()));
        dialog.selectNameFilter(filters.at(index - 1));
    }
    if (!request.initialDir.isEmpty())
        dialog.setDirectory(platform::toNativeSeparators(request.initialDir));
    if (!request.fileName.isEmpty())
        dialog.selectFile(platform::toNativeSeparators(request.fileName));
    QString ext = request.defaultExt;
    // ".txt" and "txt" both end as "txt"; an extension of dots alone becomes empty and sets no
    // suffix.
    while (ext.startsWith(u'.'))
        ext.remove(0, 1);
    if (!ext.isEmpty())
        dialog.setDefaultSuffix(ext);
}

QStringList qtNameFilters(const QString& filter)
{
    QStringList result;
    const QStringList parts = filter.split(u'|');
    // Parts come in pairs of description and patterns. The bound i + 1 leaves out a last
    // description without patterns, so "A|*.a|B" yields the one filter "A (*.a)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        const QString patterns = patternsOf(parts.at(i + 1));
        if (patterns.isEmpty())
            continue;
        // For "Data (*.a;*.b)|*.a;*.b" the suffix is "(*.a *.b)". The description ends with the
        // raw form instead, so it is cut at its last "(" and given the suffix: "Data (*.a *.b)",
        // without the patterns twice.
        const QString suffix = QStringLiteral("(%1)").arg(patterns);
        if (description.isEmpty())
            result.append(patterns);
        else if (description.endsWith(suffix) ||
                 description.endsWith(QStringLiteral("(%1)").arg(parts.at(i + 1).trimmed())))
            result.append(description.left(description.lastIndexOf(u'(')) + suffix);
        else
            result.append(description + u' ' + suffix);
    }
    return result;
}

Prompt& prompt()
{
    static RealPrompt real;
    if (installed())
        return *installed();
    return real;
}

void setPrompt(std::unique_ptr<Prompt> p)
{
    // The prompt installed before is destroyed here, and a reference to it from prompt() ends with
    // it; replacePrompt hands it back instead.
    installed() = std::move(p);
}

std::unique_ptr<Prompt> replacePrompt(std::unique_ptr<Prompt> p)
{
    std::unique_ptr<Prompt> previous = std::move(installed());
    installed() = std::move(p);
    return previous;
}

} // namespace ui
