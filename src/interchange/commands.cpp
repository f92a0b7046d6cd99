/*
 * Handles clicks on items of the main menu and attaches the handlers to those items through one
 * table. Depending on the command, a handler checks that a test is current, asks for a file,
 * refuses the system's own files, passes the work to a function of this layer and shows the
 * outcome in a message box. The current test and the database paths are read from core::globals()
 * at each click. Database errors are caught here and shown as messages. Compaction needs neither a
 * test nor a file dialog, but the window has to give up its connection first.
 */
#include "interchange/commands.h"

#include "core/catalogue.h"
#include "core/clsvelrconf.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "interchange/compaction.h"
#include "interchange/dberror.h"
#include "interchange/exporttest.h"
#include "interchange/externaldb.h"
#include "interchange/importtest.h"
#include "interchange/textreader.h"
#include "interchange/textwriter.h"
#include "interchange/wordcopy.h"
#include "platform/ui/busy.h"
#include "platform/ui/prompt.h"

#include <QCoreApplication>
#include <QFile>
#include <QVariant>

namespace interchange
{

namespace
{

using core::frmmenu;

void say(const QString& text)
{
    ui::prompt().message(text, ui::Buttons::Ok, ui::Icon::None);
}

void sayFailure(const db::Error& e)
{
    say(databaseErrorText(e.info()));
}

// The path chosen by the last export or import, a member of the window for as long as it lives.
void setExportpath(frmmenu& w, const QString& path)
{
    // Export and import both store the path as soon as a file is chosen, so it changes even when
    // the command is refused or fails afterwards.
    w.setProperty("exportpath", path);
}

// The files the system itself works on; none of them may be overwritten by a command that
// writes a file the user names.
QStringList ownFiles()
{
    // Read anew on each call, so a changed configuration counts at once. The ini path stands
    // beside the databases because a text file or an export written over it would destroy it.
    const core::Globals& g = core::globals();
    return {g.dsn, g.dsn1, g.dsn2, db::Engine::instance().systemDB(), core::Clsvelrconf::defaultIniPath()};
}

const QString noTest = QStringLiteral("Тест не выбран. Выберите тест в каталоге («Выбрать, параметры»), затем "
                                      "повторите команду.");

QString missingTest(qint32 id)
{
    return QStringLiteral("Теста, выбранного в каталоге (код %1), больше нет в базе данных. Команда не выполнена.")
        .arg(id);
}

// The common dialog shown for opening or saving, starting from the path chosen in it last; the
// chosen path is kept in it. Nothing when the user cancelled.
std::optional<QString> chooseFile(core::CommonDialog& dialog, ui::FileDialog kind)
{
    ui::FileRequest request;
    request.fileName = dialog.fileName;
    const std::optional<QString> chosen =
        kind == ui::FileDialog::Save ? ui::prompt().saveFile(request) : ui::prompt().openFile(request);
    // On cancel the remembered name stays, so the next dialog still starts from the last file
    // really chosen.
    if (chosen)
        dialog.fileName = *chosen;
    return chosen;
}

// The command's own connection to the main database when a test is current and still exists;
// otherwise the user is told so and there is none.
std::unique_ptr<db::Database> withCurrentTest(bool readOnly)
{
    // The id in the globals can outlive its test, so a non-zero id is not enough: the row is
    // looked up in the database as well. Callers need only test the pointer, since the user has
    // already been told why it is null. A failure to open is raised as db::Error, so calls belong
    // inside a try block.
    const core::Globals& g = core::globals();
    if (g.curscenarioid == 0) {
        say(noTest);
        return nullptr;
    }
    auto maindb = db::Engine::instance().defaultWorkspace().openDatabase(g.dsn, false, readOnly);
    if (!core::catalogue::scenarioName(*maindb, g.curscenarioid)) {
        say(missingTest(g.curscenarioid));
        return nullptr;
    }
    return maindb;
}

// The cheap check for a chosen test comes before the dialog, so nobody picks a file in vain;
// whether the test still exists is asked of the database only afterwards.
void mnuscenexportClick(frmmenu& w)
{
    const core::Globals& g = core::globals();
    if (g.curscenarioid == 0) {
        say(noTest);
        return;
    }
    const std::optional<QString> chosen = chooseFile(w.cdlpelk(), ui::FileDialog::Save);
    if (!chosen)
        return;
    const QString exportpath = *chosen;
    setExportpath(w, exportpath);
    try {
        // Only the check is wanted here: the returned connection is a temporary and is gone before
        // the next statement, and exportTest opens its own from the paths.
        if (!withCurrentTest(true))
            return;
        // Must come before exportTest, which replaces tables in whatever file it is given.
        const QString refusal = exportTargetRefusal(exportpath, ownFiles());
        if (!refusal.isEmpty()) {
            say(refusal);
            return;
        }
        const ExportResult r = exportTest(g.dsn, g.dsn2, g.curscenarioid, exportpath);
        // The companion file is mentioned only when the test has a picture question, although
        // exportTest opens or creates it for every test.
        QString text = QStringLiteral("Тест:") + r.scenario + QStringLiteral(" успешно экспортирован в ") + exportpath;
        if (r.metPictureQuestion)
            text += QStringLiteral(" и в ") + companionPath(exportpath);
        say(text);
    } catch (const db::Error& e) {
        sayFailure(e);
    }
}

void mnuscenimportClick(frmmenu& w)
{
    const core::Globals& g = core::globals();
    const std::optional<QString> chosen = chooseFile(w.cdlpelk(), ui::FileDialog::Open);
    if (!chosen)
        return;
    const QString exportpath = *chosen;
    setExportpath(w, exportpath);
    // Compared as resolved paths, so a link or a relative spelling of one of the system's files is
    // refused too.
    if (namesOneOf(exportpath, ownFiles())) {
        say(QStringLiteral("Файл ") + exportpath +
            QStringLiteral(" — это база данных самой системы, а не внешняя база данных теста. Импорт не выполнен."));
        return;
    }
    try {
        // Painting goes on while the questions are copied; no other command can start meanwhile.
        const ImportResult r = importTest(g.dsn, g.dsn2, exportpath,
                                          [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
        say(importMessage(exportpath, r));
    } catch (const db::Error& e) {
        sayFailure(e);
    }
}

void mnutoolsconvfrompelkClick(frmmenu& w)
{
    try {
        // Opened for writing, unlike in the two export commands, because the questions read from
        // the text go into this database. The connection stays open while the file dialog is up.
        auto maindb = withCurrentTest(false);
        if (!maindb)
            return;
        const std::optional<QString> chosen = chooseFile(w.Cdlopenfile(), ui::FileDialog::Open);
        if (!chosen)
            return;
        QFile file(*chosen);
        if (!file.open(QIODevice::ReadOnly)) {
            say(QStringLiteral("Не удалось открыть файл ") + *chosen + QStringLiteral(": ") + file.errorString() +
                QStringLiteral(". Конвертировано 0 вопросов."));
            return;
        }
        const QByteArray bytes = file.readAll();
        file.close();
        // The bytes are passed on undecoded; turning them into text is left to readTestText.
        say(readerMessage(readTestText(*maindb, core::globals().curscenarioid, bytes)));
    } catch (const db::Error& e) {
        sayFailure(e);
    }
}

void mnutoolsconvtotxtClick(frmmenu& w)
{
    // Set on the window before any check, so the letters are replaced even when the command ends
    // early.
    w.answerletters() = QStringList{QStringLiteral("а"), QStringLiteral("б"), QStringLiteral("в"),
                                    QStringLiteral("г"), QStringLiteral("д"), QStringLiteral("е")};
    try {
        auto maindb = withCurrentTest(true);
        if (!maindb)
            return;
        const std::optional<QString> chosen = chooseFile(w.cdlpelk(), ui::FileDialog::Save);
        if (!chosen)
            return;
        const QString path = *chosen;
        // Checked before writing, because a successful write replaces the content of the chosen
        // file.
        if (namesOneOf(path, ownFiles())) {
            say(QStringLiteral("Файл ") + path +
                QStringLiteral(" — это файл самой системы. Текстовый файл в него не записан; выберите другой файл."));
            return;
        }
        const TextWriteResult r = writeTestTextFile(*maindb, core::globals().curscenarioid, path, w.answerletters());
        if (!r.ok) {
            say(QStringLiteral("Не удалось записать файл ") + path +
                QStringLiteral(". Файл не создан или оставлен таким, каким был."));
            return;
        }
        QString text = QStringLiteral("Тест успешно конвертирован в файл ") + path + QStringLiteral(".");
        // Lost characters do not make the conversion fail; the count is added to the success
        // message so that the user can look for the question marks.
        if (r.unmappable > 0)
            text += QStringLiteral("\nСимволов, которых нет в кодировке Windows-1251, заменено знаком «?»: ") +
                    QString::number(r.unmappable) + QStringLiteral(".");
        say(text);
    } catch (const db::Error& e) {
        sayFailure(e);
    }
}

void mnutoolsbdcompactClick(frmmenu& w)
{
    const core::Globals& g = core::globals();
    const std::vector<CompactionTarget> targets = compactionTargets(g.dsn, g.dsn1, g.dsn2);
    // Counts the databases finished, which are also the first ones in the list, since the loop
    // stops at the first failure. If the second of three fails, it is 1 and the message reports
    // the first as compacted, followed by the error of the second.
    size_t compacted = 0;
    QString failure;
    // Noted before the release, so that a window without a connection is not given one afterwards.
    const bool hadMaindb = w.maindb() != nullptr;
    {
        const ui::Busy hourglass(w, ui::Busy::Engine::Pausing);
        // Stations may hold the files; this program lets go of its own, so that no record set of
        // its own stands in the way of the rebuild.
        w.releaseMaindb();
        for (const CompactionTarget& t : targets) {
            try {
                compactOne(t);
                ++compacted;
            } catch (const db::Error& e) {
                failure = QStringLiteral("База данных ") + t.path + QStringLiteral(" не сжата.\n") +
                          databaseErrorText(e.info());
                break;
            }
        }
        // Reached after a failed database too, because the error was turned into text inside the
        // loop. The block then ends, which takes the busy state away before a message box opens.
        if (hadMaindb)
            w.reopenMaindb();
    }
    if (!failure.isEmpty()) {
        if (compacted > 0)
            failure = compactionMessage(targets, compacted) + QLatin1Char('\n') + failure;
        say(failure);
        return;
    }
    say(compactionMessage(targets, compacted));
}

} // namespace

std::span<const MenuCommand> menuCommands()
{
    // Static storage keeps the returned span valid after the function returns. A new command needs
    // just a new row here, with the item's exact object name.
    static constexpr MenuCommand table[] = {
        {"mnuscenword", mnuscenwordClick},
        {"mnuscenexport", mnuscenexportClick},
        {"mnuscenimport", mnuscenimportClick},
        {"mnutoolsconvfrompelk", mnutoolsconvfrompelkClick},
        {"mnutoolsconvtotxt", mnutoolsconvtotxtClick},
        {"mnutoolsbdcompact", mnutoolsbdcompactClick},
    };
    return table;
}

void registerCommands()
{
    for (const MenuCommand& c : menuCommands())
        frmmenu::setCommand(QString::fromLatin1(c.item), c.click);
}

} // namespace interchange
