// The real message box and file dialog, set up as the real prompt shows them; nothing here waits
// for a user.

#include "platform/ui/prompt.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

// Test data columns carry their values by meta type, and QFETCH checks the fetched type against
// the column's, so each enum used as a column is declared to the meta type system here.
Q_DECLARE_METATYPE(ui::Buttons)
Q_DECLARE_METATYPE(ui::Icon)
Q_DECLARE_METATYPE(ui::FileDialog)
Q_DECLARE_METATYPE(QFileDialog::AcceptMode)
Q_DECLARE_METATYPE(QFileDialog::FileMode)

class tst_realprompt : public QObject
{
    Q_OBJECT

  private slots:
    // Qt Test calls this before messageBox() and then runs that function once for each row. The
    // columns up to "key" are input, except "title", which with the last two is what the box must
    // show.
    void messageBox_data()
    {
        QTest::addColumn<ui::Buttons>("buttons");
        QTest::addColumn<ui::Icon>("icon");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QMessageBox::Icon>("qtIcon");

        // Enter has to land on Cancel, so a deletion is not confirmed by a careless key press. The
        // caption is empty here, and the expected title is the program's name in its place.
        QTest::newRow("question: Enter presses Cancel")
            << ui::Buttons::OkCancel << ui::Icon::None << QString() << "Ruvidadi" << int(Qt::Key_Return) << "Отмена"
            << QMessageBox::NoIcon;
        QTest::newRow("question: Escape presses Cancel")
            << ui::Buttons::OkCancel << ui::Icon::Question << QString() << "Ruvidadi" << int(Qt::Key_Escape) << "Отмена"
            << QMessageBox::Question;
        QTest::newRow("notice: Enter presses OK") << ui::Buttons::Ok << ui::Icon::Warning << QString() << "Ruvidadi"
                                                  << int(Qt::Key_Return) << "OK" << QMessageBox::Warning;
        // A caption that is given becomes the title. With a lone OK button there is no Cancel for
        // Escape to press, so it must count as OK.
        QTest::newRow("notice: Escape presses OK") << ui::Buttons::Ok << ui::Icon::Critical << "Ошибка"
                                                   << "Ошибка" << int(Qt::Key_Escape) << "OK" << QMessageBox::Critical;
    }

    void messageBox()
    {
        QFETCH(ui::Buttons, buttons);
        QFETCH(ui::Icon, icon);
        QFETCH(QString, caption);
        QFETCH(QString, title);
        QFETCH(int, key);
        QFETCH(QString, pressed);
        QFETCH(QMessageBox::Icon, qtIcon);

        // The question contains tags on purpose: it would look different if Qt took it for rich
        // text, as its automatic detection can.
        const auto box = ui::makeMessageBox(QStringLiteral("Удалить <b>всё</b>?"), buttons, icon, caption);
        QCOMPARE(box->windowTitle(), title);
        QCOMPARE(box->icon(), qtIcon);
        QCOMPARE(box->buttons().size(), buttons == ui::Buttons::Ok ? 1 : 2);
        // Text with "<" in it is shown as it is, not read as markup.
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->text(), QStringLiteral("Удалить <b>всё</b>?"));

        // show() returns at once, where exec() would start an event loop of its own and wait for
        // an answer.
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        QTest::keyClick(box.get(), Qt::Key(key));
        // clickedButton() is null until a button has been pressed. QVERIFY leaves the function in
        // that case, so the next line does not dereference null.
        QVERIFY(box->clickedButton());
        QCOMPARE(box->clickedButton()->text(), pressed);
    }

    void fileDialog_data()
    {
        QTest::addColumn<ui::FileDialog>("kind");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("nameFilters");
        QTest::addColumn<QString>("selectedFilter");
        QTest::addColumn<QFileDialog::AcceptMode>("acceptMode");
        QTest::addColumn<QFileDialog::FileMode>("fileMode");
        QTest::addColumn<QString>("windowTitle");

        // Filters come as pairs of description and pattern split by "|". Qt wants the pattern in
        // parentheses after the description, so "Базы данных|*.mdb" becomes "Базы данных (*.mdb)",
        // while "Все файлы (*.*)" has its pattern already and does not get it twice.
        const QString dbFilter = QStringLiteral("Базы данных|*.mdb|Все файлы (*.*)|*.*");
        const QStringList dbQt{QStringLiteral("Базы данных (*.mdb)"), QStringLiteral("Все файлы (*.*)")};
        // The filter index counts from one: 2 selects dbQt[1]. The empty title gives way to the
        // default for the kind of dialog.
        QTest::newRow("open, second filter") << ui::FileDialog::Open << dbFilter << 2 << QString() << dbQt << dbQt[1]
                                             << QFileDialog::AcceptOpen << QFileDialog::ExistingFile << "Открыть";
        QTest::newRow("save, own title") << ui::FileDialog::Save << dbFilter << 1 << "Экспорт" << dbQt << dbQt[0]
                                         << QFileDialog::AcceptSave << QFileDialog::AnyFile << "Экспорт";
        QTest::newRow("filter index out of range takes the last")
            << ui::FileDialog::Save << dbFilter << 7 << QString() << dbQt << dbQt[1] << QFileDialog::AcceptSave
            << QFileDialog::AnyFile << "Сохранить как";
        // A folder is chosen without name filters; the empty list also tells fileDialog() to skip
        // the filter checks.
        QTest::newRow("folder") << ui::FileDialog::Folder << QString() << 1 << QString() << QStringList() << QString()
                                << QFileDialog::AcceptOpen << QFileDialog::Directory << "Обзор папок";
    }

    void fileDialog()
    {
        QFETCH(ui::FileDialog, kind);
        QFETCH(QString, filter);
        QFETCH(int, filterIndex);
        QFETCH(QString, title);
        QFETCH(QStringList, nameFilters);
        QFETCH(QString, selectedFilter);
        QFETCH(QFileDialog::AcceptMode, acceptMode);
        QFETCH(QFileDialog::FileMode, fileMode);
        QFETCH(QString, windowTitle);

        ui::FileRequest request;
        request.title = title;
        request.filter = filter;
        request.filterIndex = filterIndex;
        request.initialDir = QDir::tempPath();
        // The extension is given with its dot, and the check below expects the suffix without it.
        request.defaultExt = QStringLiteral(".mdb");

        QFileDialog dialog;
        // Qt's own dialog is chosen before the set-up, because this option has to be set before
        // the other properties are changed, and it keeps the test apart from the desktop's native
        // dialog.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        ui::setUpFileDialog(dialog, kind, request);
        QCOMPARE(dialog.windowTitle(), windowTitle);
        QCOMPARE(dialog.acceptMode(), acceptMode);
        QCOMPARE(dialog.fileMode(), fileMode);
        QCOMPARE(dialog.directory().absolutePath(), QDir(QDir::tempPath()).absolutePath());
        QCOMPARE(dialog.defaultSuffix(), QStringLiteral("mdb"));
        if (!nameFilters.isEmpty()) {
            QCOMPARE(dialog.nameFilters(), nameFilters);
            QCOMPARE(dialog.selectedNameFilter(), selectedFilter);
        }
    }

    // Filter and title keep their defaults here. value(0) gives an empty string if nothing is
    // selected, so a lost file name shows up as a failed comparison and not as an access past the
    // end of the list.
    void proposedNameIsSelected()
    {
        ui::FileRequest request;
        request.initialDir = QDir::tempPath();
        request.fileName = QStringLiteral("тест.txt");
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        ui::setUpFileDialog(dialog, ui::FileDialog::Save, request);
        QCOMPARE(dialog.selectedFiles().value(0), QDir(QDir::tempPath()).absoluteFilePath(QStringLiteral("тест.txt")));
    }
};

QTEST_MAIN(tst_realprompt)
#include "tst_realprompt.moc"
