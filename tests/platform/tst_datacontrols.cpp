// The data control with the list and the grid bound to it, on real database files: refresh
// after the data changed, records added through the control with their autonumbers read back,
// the bound value of the row the user clicked, the grid following the record set both ways,
// multi-row selection and the read-only switch.

#include "prompt_qtest.h"

#include "core/systemfiles.h"
#include "platform/db/engine.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datalist.h"
#include "platform/ui/scriptedprompt.h"

#include <QFile>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using ui::DataControl;
using ui::DataGrid;
using ui::DataList;

namespace
{

// Used both to create the owner account and to log in as it in init(), so the two cannot drift
// apart.
const QString ownerPassword = QStringLiteral("owner-pw-1");

// Made once per program (the owner account's hash is slow); each test copies the main database.
const core::SystemFiles& pristine()
{
    // Static like the files, so the directory lasts until the program ends and later tests can
    // still copy from it. It comes first because its path is needed to create them.
    static QTemporaryDir dir;
    static const core::SystemFiles files = core::createSystemFiles(dir.path(), ownerPassword);
    return files;
}

// The field order matters: tests read value(0) as the id and value(1) as the name, and grid column
// 1 is the name.
const QString groupsByName =
    QStringLiteral("select groupi.groupid, groupi.groupname from groupi   order by groupi.groupname");

// The point is in viewport coordinates, so clicks must be sent to the view's viewport(). The view
// has to be laid out first, which is why the callers show it and wait.
QPoint rowCentre(QAbstractItemView& v, int row, int col = 0)
{
    return v.visualRect(v.model()->index(row, col)).center();
}

} // namespace

// Each test works on its own copy of the main database. The controls under test open it
// themselves, while maindb_ makes changes behind their back and checks what really arrived in the
// file.
class tst_datacontrols : public QObject
{
    Q_OBJECT

  private:
    // Declared before maindb_, so that on destruction the connection goes before the directory
    // holding its file.
    std::unique_ptr<QTemporaryDir> dir_;
    QString main_;
    std::unique_ptr<db::Database> maindb_; // the test's own connection, as another window would have

    void exec(const QString& sql) { maindb_->execute(sql); }
    // Opens a new snapshot on the test's own connection at each call, so it gives the state at
    // that moment as seen from outside the control. The query must return a row; count(*) does so
    // even for an empty table.
    qint32 scalar(const QString& sql)
    {
        auto rs = maindb_->openRecordset(sql, db::RecordsetType::Snapshot);
        return rs->value(0).toLong();
    }
    // Groups В, А, Б added in that order: ids 1, 2, 3; by name А(2), Б(3), В(1).
    void threeGroups()
    {
        exec(QStringLiteral("insert into groupi(groupname) values ('В')"));
        exec(QStringLiteral("insert into groupi(groupname) values ('А')"));
        exec(QStringLiteral("insert into groupi(groupname) values ('Б')"));
    }
    // The setters only prepare; refresh() at the end opens the database and the record set. A test
    // that wants a control to be read-only or bound from the start does that before calling this,
    // and an error from the refresh goes through to the test.
    void point(DataControl& dat, const QString& source)
    {
        dat.setDatabaseName(main_);
        dat.setOptions(db::option::seeChanges);
        dat.setRecordSource(source);
        dat.refresh();
    }

  private slots:
    // Runs before each test function, and before each row of a data-driven one. Only the main
    // database is copied; the workgroup file is used where pristine() made it. The engine is one
    // instance for the whole program, so it is reset first, then given workgroup, user and
    // password, and only then asked for the default workspace.
    void init()
    {
        const core::SystemFiles& p = pristine();
        dir_ = std::make_unique<QTemporaryDir>();
        main_ = core::systemFilesIn(dir_->path()).main;
        // A failed copy ends init() here, and QTest then does not run the test function.
        QVERIFY(QFile::copy(p.main, main_));
        db::Engine& e = db::Engine::instance();
        e.reset();
        e.setSystemDB(p.workgroup);
        e.setDefaultUser(core::ownerAccount);
        e.setDefaultPassword(ownerPassword);
        maindb_ = e.defaultWorkspace().openDatabase(main_);
    }

    // Also runs after a failed check, since QCOMPARE and QVERIFY just return from the test
    // function. The order counts: the connection closes first, then the engine is reset, and the
    // directory goes last, because some platforms refuse to delete a file that is still open.
    void cleanup()
    {
        maindb_.reset();
        db::Engine::instance().reset();
        dir_.reset();
    }

    void refreshSeesWhatChangedMeanwhile()
    {
        threeGroups();
        DataControl dat;
        // Made before point(), whose refresh is the one counted below.
        QSignalSpy refreshed(&dat, &DataControl::refreshed);
        point(dat, groupsByName);
        QCOMPARE(refreshed.count(), 1);
        // The set starts at the first record by name, not at the first one added: А has id 2.
        QCOMPARE(dat.recordset().value(QStringLiteral("groupname")).toText(), QStringLiteral("А"));

        exec(QStringLiteral("insert into groupi(groupname) values ('Аа')"));
        dat.refresh();
        // "Аа" sorts between А and Б, so one step from the start reaches it. This also shows that
        // the refresh went back to the first record.
        dat.recordset().moveNext();
        QCOMPARE(dat.recordset().value(QStringLiteral("groupname")).toText(), QStringLiteral("Аа"));

        // A new record source takes effect at the next refresh, not before.
        dat.setRecordSource(QStringLiteral("select groupi.groupname from groupi where groupi.groupid=3"));
        QCOMPARE(dat.recordset().fieldCount(), 2);
        dat.refresh();
        QCOMPARE(dat.recordset().fieldCount(), 1);
        QCOMPARE(dat.recordset().value(0).toText(), QStringLiteral("Б"));
    }

    void aTableNameIsARecordSourceToo()
    {
        threeGroups();
        DataControl dat;
        point(dat, QStringLiteral("groupi"));
        dat.recordset().moveLast();
        QCOMPARE(dat.recordset().recordCount(), 3);
    }

    void withoutARecordSourceThereIsNoRecordSet()
    {
        DataControl dat;
        DataGrid dbg;
        dbg.setDataSource(&dat);
        // An empty source is no error: the refresh passes quietly and there is simply no set.
        // Callers have to ask hasRecordset() first, since recordset() throws without one, while
        // the bound grid just has no columns and answers false to a caption for an unknown field.
        point(dat, QString());
        QVERIFY(!dat.hasRecordset());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, dat.recordset());
        QCOMPARE(dbg.colCount(), 0);
        QVERIFY(dbg.isEmpty());
        QVERIFY(!dbg.setFieldCaption(QStringLiteral("family"), QStringLiteral("Фамилия")));
    }

    void aStatementTheEngineRefusesIsRaisedAndLeavesNoSet()
    {
        threeGroups();
        DataControl dat;
        DataList dbl;
        dbl.setListField(QStringLiteral("groupname"));
        dbl.setBoundColumn(QStringLiteral("groupid"));
        dbl.setRowSource(&dat);
        point(dat, groupsByName);
        QCOMPARE(dbl.listCount(), 3);
        dat.setRecordSource(QStringLiteral("select nothing from nowhere"));
        // The error reaches the caller of refresh(), but the old set is gone by then and the bound
        // list has been emptied, so nobody goes on working with rows of the previous source.
        QVERIFY_THROWS_EXCEPTION(db::Error, dat.refresh());
        QVERIFY(!dat.hasRecordset());
        QCOMPARE(dbl.listCount(), 0); // the list does not go on showing the old rows
    }

    // The answer store's way: a record source that holds none of the new rows yet, then one
    // record added after another, each id read back from the record just added.
    void addedRecordsGiveBackTheirAutonumbers()
    {
        threeGroups();
        // Ids 1 to 3 have been given out, so the next is 4. Taking the highest id left plus one
        // would give 3 again, and the expected 4, 5, 6 would not come out.
        exec(QStringLiteral("delete from groupi where groupid=3")); // an id never given again
        DataControl dat;
        // No group has this name, so the set starts empty. The records added below do not match
        // the condition either, yet they can be added and read through it.
        point(dat, QStringLiteral("select * from groupi where groupi.groupname='нет такой'"));
        QSignalSpy changed(&dat, &DataControl::changed);

        QList<qint32> ids;
        for (const char* name : {"Г", "Д", "Е"})
            ids.append(dat.addRecord({{QStringLiteral("groupname"), db::Value(QString::fromUtf8(name))}},
                                     QStringLiteral("groupid"))
                           .toLong());
        QCOMPARE(ids, (QList<qint32>{4, 5, 6}));
        QCOMPARE(changed.count(), 3);
        // Counted through the other connection: with no transaction open, each record is in the
        // file as soon as addRecord() returns.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(scalar(QStringLiteral("select count(*) from groupi where groupid=%1 and groupname='%2'")
                                .arg(ids[i])
                                .arg(QStringList{"Г", "Д", "Е"}[i])),
                     1);
        // The record just added is the current one, which is what lets its autonumber be read
        // back.
        QCOMPARE(dat.recordset().value(QStringLiteral("groupname")).toText(), QStringLiteral("Е"));
    }

    // A control working on a database the window holds open: what it adds joins that database's
    // transaction and goes with its rollback.
    void aSharedDatabaseCarriesTheAddsInItsTransaction()
    {
        // A second connection beside maindb_, so scalar() sees only what this one has committed.
        auto own = db::Engine::instance().defaultWorkspace().openDatabase(main_);
        DataControl dat;
        dat.setDatabaseName(main_);
        // The control gets a plain pointer and this function keeps the ownership. own is declared
        // before dat, so it outlives the control. As with the other settings, the refresh below
        // puts it to use.
        dat.shareDatabase(own.get());
        dat.setRecordSource(QStringLiteral("select * from groupi"));
        dat.refresh();
        QCOMPARE(&dat.database(), own.get());
        own->beginTrans();
        dat.addRecord({{QStringLiteral("groupname"), db::Value(QStringLiteral("Временная"))}},
                      QStringLiteral("groupid"));
        QCOMPARE(scalar(QStringLiteral("select count(*) from groupi")), 0); // not seen outside yet
        own->rollback();
        QCOMPARE(scalar(QStringLiteral("select count(*) from groupi")), 0);
        own->beginTrans();
        // Reads the set anew, since the one from before the rollback had taken in a record that no
        // longer exists.
        dat.refresh();
        dat.addRecord({{QStringLiteral("groupname"), db::Value(QStringLiteral("Постоянная"))}},
                      QStringLiteral("groupid"));
        own->commitTrans();
        QCOMPARE(scalar(QStringLiteral("select count(*) from groupi where groupname='Постоянная'")), 1);
        // Back to a connection of its own.
        dat.shareDatabase(nullptr);
        dat.refresh();
        QVERIFY(&dat.database() != own.get());
    }

    void aRefusedRecordLeavesNothingPending()
    {
        // The only group, with id 1; the accepted record further down refers to it.
        exec(QStringLiteral("insert into groupi(groupname) values ('А')"));
        DataControl dat;
        point(dat, QStringLiteral("select * from polsovateli"));
        // The group id is a number, so the text is refused, and the error must not leave a
        // half-filled new record behind in the set.
        QVERIFY_THROWS_EXCEPTION(db::Error,
                                 dat.addRecord({{QStringLiteral("groupid"), db::Value(QStringLiteral("много"))},
                                                {QStringLiteral("family"), db::Value(QStringLiteral("Ф"))}},
                                               QStringLiteral("polsovatelid")));
        QCOMPARE(scalar(QStringLiteral("select count(*) from polsovateli")), 0);
        // The same set is used again without a refresh. A record still pending from the refused
        // attempt would get in the way here or show up in the table.
        const db::Value id = dat.addRecord(
            {{QStringLiteral("groupid"), db::Value(1)}, {QStringLiteral("family"), db::Value(QStringLiteral("Ф"))}},
            QStringLiteral("polsovatelid"));
        QCOMPARE(scalar(QStringLiteral("select polsovatelid from polsovateli where family='Ф'")), id.toLong());
    }

    void aReadOnlyControlAddsNothing()
    {
        DataControl dat;
        // Set before point(), because the switch takes effect when the refresh opens the database.
        dat.setReadOnly(true);
        point(dat, QStringLiteral("select * from groupi"));
        // Caught by hand and not with the macro, because the error number is checked too. QFAIL
        // returns from the function, so the checks below run only after a refusal.
        try {
            dat.addRecord({{QStringLiteral("groupname"), db::Value(QStringLiteral("А"))}}, QStringLiteral("groupid"));
            QFAIL("a read-only data control added a record");
        } catch (const db::Error& e) {
            QCOMPARE(e.number(), db::err::readOnlyDatabase);
        }
        QCOMPARE(scalar(QStringLiteral("select count(*) from groupi")), 0);
        // Writable again after the switch and a refresh, which opens the database anew.
        dat.setReadOnly(false);
        dat.refresh();
        dat.addRecord({{QStringLiteral("groupname"), db::Value(QStringLiteral("А"))}}, QStringLiteral("groupid"));
        QCOMPARE(scalar(QStringLiteral("select count(*) from groupi")), 1);
    }

    void moveButtonsStopAtTheEnds()
    {
        threeGroups();
        DataControl dat;
        point(dat, groupsByName);
        // Made after point(), so that only the three moves below are counted.
        QSignalSpy moves(&dat, &DataControl::reposition);
        dat.movePrevious();
        QCOMPARE(dat.recordset().value(1).toText(), QStringLiteral("А"));
        dat.moveLast();
        dat.moveNext();
        QCOMPARE(dat.recordset().value(1).toText(), QStringLiteral("В"));
        QVERIFY(!dat.recordset().eof());
        // Three calls, three signals, though the first and the last left the record where it was.
        // At the end the control stays on the last record and does not step on to eof.
        QCOMPARE(moves.count(), 3);
    }

    void listShowsOneFieldAndBindsAnother()
    {
        threeGroups();
        DataControl dat;
        DataList dbl;
        // Bound before the fields are named and before there is a record set. Other tests here
        // name the fields first; both orders must fill the list at the refresh.
        dbl.setRowSource(&dat);
        dbl.setListField(QStringLiteral("groupname"));
        dbl.setBoundColumn(QStringLiteral("groupid"));
        point(dat, groupsByName);
        QCOMPARE(dbl.listCount(), 3);
        QCOMPARE(dbl.item(0)->text(), QStringLiteral("А"));
        QCOMPARE(dbl.item(2)->text(), QStringLiteral("В"));
        QVERIFY(dbl.boundValue().isNull()); // nothing selected yet
        QCOMPARE(dbl.boundText(), QString());

        QSignalSpy clicks(&dbl, &DataList::click);
        // The bound value is given as text: "3" is the id of Б, which stands in the second row by
        // name.
        QVERIFY(dbl.setBoundText(QStringLiteral("3")));
        QCOMPARE(dbl.text(), QStringLiteral("Б"));
        QCOMPARE(dbl.boundValue().toLong(), 3);
        QCOMPARE(clicks.count(), 1); // the program's choice raises the click as the user's does
        QVERIFY(dbl.setBoundText(QStringLiteral("3")));
        QCOMPARE(clicks.count(), 1); // but only when the selection changed
        dat.refresh();
        QCOMPARE(clicks.count(), 1); // a reload raises none
        // The reload drops the selection, so the same choice has to be made again below.
        QVERIFY(dbl.boundValue().isNull());
        QVERIFY(dbl.setBoundText(QStringLiteral("3")));
        // An id that is not in the list answers false and clears the selection; the previous
        // choice does not stay.
        QVERIFY(!dbl.setBoundText(QStringLiteral("99")));
        QCOMPARE(dbl.text(), QString());
        QVERIFY(dbl.boundValue().isNull());

        // The data control's record set is where it was before the list read it.
        QCOMPARE(dat.recordset().value(1).toText(), QStringLiteral("А"));
    }

    void theClickedRowGivesItsBoundValue_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("groupid");
        QTest::addColumn<QString>("name");
        // No id here equals its row number or its row number plus one, so a list that mistook the
        // row for the bound value would fail in each of the three.
        QTest::newRow("first") << 0 << 2 << "А";
        QTest::newRow("middle") << 1 << 3 << "Б";
        QTest::newRow("last, added first") << 2 << 1 << "В";
    }

    void theClickedRowGivesItsBoundValue()
    {
        QFETCH(int, row);
        QFETCH(int, groupid);
        QFETCH(QString, name);
        threeGroups();
        DataControl dat;
        DataList dbl;
        dbl.resize(200, 200);
        dbl.setListField(QStringLiteral("groupname"));
        dbl.setBoundColumn(QStringLiteral("groupid"));
        dbl.setRowSource(&dat);
        point(dat, groupsByName);
        // Selects А beforehand, so in the case "first" the user clicks a row that is selected
        // already, and the click must be raised all the same.
        dbl.setBoundText(QStringLiteral("2"));
        dbl.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dbl));

        db::Value seen;
        // Connected after setBoundText(), whose own click would be caught otherwise. The value is
        // read inside the handler, so the selection must have moved before the signal is raised.
        connect(&dbl, &DataList::click, this, [&] { seen = dbl.boundValue(); });
        QTest::mouseClick(dbl.viewport(), Qt::LeftButton, {}, rowCentre(dbl, row));
        QCOMPARE(seen.toLong(), groupid);
        QCOMPARE(dbl.text(), name);
    }

    void listFollowsARefresh()
    {
        threeGroups();
        DataControl dat;
        DataList dbl;
        dbl.setListField(QStringLiteral("groupname"));
        dbl.setBoundColumn(QStringLiteral("groupid"));
        dbl.setRowSource(&dat);
        point(dat, groupsByName);
        // Takes away id 3. The new group gets id 4 and sorts last, hence boundValueAt(2) being 4
        // at the end.
        exec(QStringLiteral("delete from groupi where groupname='Б'"));
        exec(QStringLiteral("insert into groupi(groupname) values ('Я')"));
        QCOMPARE(dbl.listCount(), 3); // until refreshed
        dat.refresh();
        QStringList shown;
        for (int i = 0; i < dbl.listCount(); ++i)
            shown << dbl.item(i)->text();
        QCOMPARE(shown, (QStringList{"А", "В", "Я"}));
        QCOMPARE(dbl.boundValueAt(2).toLong(), 4);
    }

    void gridShowsTheFieldsAndFollowsTheRecordSet()
    {
        threeGroups();
        // Ids follow the order of adding: Петров 1, Иванов 2, Сидоров 3. By family the rows are
        // Иванов, Петров, Сидоров, so row 0 has id 2. Сидоров gets no name, which leaves an empty
        // value to show.
        exec(QStringLiteral("insert into polsovateli(groupid, family, name) values (1, 'Петров', 'П')"));
        exec(QStringLiteral("insert into polsovateli(groupid, family, name) values (1, 'Иванов', 'И')"));
        exec(QStringLiteral("insert into polsovateli(groupid, family) values (2, 'Сидоров')"));
        DataControl dat;
        DataGrid dbg;
        dbg.setDataSource(&dat);
        point(dat, QStringLiteral("select polsovateli.family, polsovateli.polsovatelid, polsovateli.name from "
                                  "polsovateli order by polsovateli.family"));
        // The columns come from the fields of the select, in its order.
        QCOMPARE(dbg.colCount(), 3);
        QCOMPARE(dbg.columnCaption(0), QStringLiteral("family"));
        QCOMPARE(dbg.columnField(1), QStringLiteral("polsovatelid"));
        QCOMPARE(dbg.rows(), 3);
        QCOMPARE(dbg.cellText(0, 0), QStringLiteral("Иванов"));
        QCOMPARE(dbg.cellText(2, 2), QString()); // an empty value shows as nothing
        QCOMPARE(dbg.row(), 0);
        QCOMPARE(dbg.value(QStringLiteral("polsovatelid")).toLong(), 2);

        // The field is found whatever the case of the letters: "FAMILY" matches the column
        // "family".
        QVERIFY(dbg.setFieldCaption(QStringLiteral("FAMILY"), QStringLiteral("Фамилия")));
        QCOMPARE(dbg.columnCaption(0), QStringLiteral("Фамилия"));
        dbg.setColWidth(0, 1500);
        QCOMPARE(dbg.colWidth(0), 1500);

        QSignalSpy moves(&dbg, &DataGrid::rowColChange);
        // First direction: a move made through the control takes the grid's row along, with one
        // signal.
        dat.moveLast();
        QCOMPARE(dbg.row(), 2);
        QCOMPARE(moves.count(), 1);
        // Other direction: a row set in the grid moves the control's record set.
        dbg.setRow(1);
        QCOMPARE(dat.recordset().value(QStringLiteral("family")).toText(), QStringLiteral("Петров"));
        // Taken from the grid and handed to the control below, so both must use the same bookmarks
        // for a row.
        const QByteArray petrov = dbg.bookmark();
        dat.moveFirst();
        dat.setBookmark(petrov);
        QCOMPARE(dbg.row(), 1);

        // A refresh reloads the rows and resets the captions to the field names.
        exec(QStringLiteral("insert into polsovateli(groupid, family) values (2, 'Абрамов')"));
        dat.refresh();
        QCOMPARE(dbg.rows(), 4);
        QCOMPARE(dbg.cellText(0, 0), QStringLiteral("Абрамов"));
        QCOMPARE(dbg.columnCaption(0), QStringLiteral("family"));
        // Абрамов now sorts first, and the current row is back at the start although Петров was
        // current before the refresh.
        QCOMPARE(dbg.row(), 0);
    }

    void clickedRowBecomesTheCurrentRecord()
    {
        threeGroups();
        DataControl dat;
        DataGrid dbg;
        dbg.resize(500, 300);
        dbg.setDataSource(&dat);
        point(dat, groupsByName);
        dbg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dbg));
        QString seen;
        // The handler asks the data control and not the grid, so the record set must be on the
        // clicked row by the time the click is raised.
        connect(&dbg, &DataGrid::click, this,
                [&] { seen = dat.recordset().value(QStringLiteral("groupname")).toText(); });
        QTest::mouseClick(dbg.viewport(), Qt::LeftButton, {}, rowCentre(dbg, 2, 1));
        QCOMPARE(seen, QStringLiteral("В"));
        QCOMPARE(dbg.row(), 2);
    }

    void severalRowsCanBeSelected()
    {
        threeGroups();
        exec(QStringLiteral("insert into groupi(groupname) values ('Г')"));
        DataControl dat;
        DataGrid dbg;
        dbg.resize(500, 300);
        dbg.setDataSource(&dat);
        point(dat, groupsByName);
        dbg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dbg));
        // By name the rows are А, Б, В, Г. Click on 3 and shift-click on 1 select 1 to 3; with
        // Ctrl, row 2 is taken out and row 0 added, which leaves 0, 1 and 3.
        QTest::mouseClick(dbg.viewport(), Qt::LeftButton, {}, rowCentre(dbg, 3, 1));
        QTest::mouseClick(dbg.viewport(), Qt::LeftButton, Qt::ShiftModifier, rowCentre(dbg, 1, 1));
        QCOMPARE(dbg.selectedRows(), (QList<int>{1, 2, 3}));
        QTest::mouseClick(dbg.viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(dbg, 2, 1));
        QTest::mouseClick(dbg.viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(dbg, 0, 1));
        QCOMPARE(dbg.selectedRows(), (QList<int>{0, 1, 3}));
        // The bookmarks come in row order, not in the order of the clicks.
        QCOMPARE(dbg.selBookmarks(), (QList<QByteArray>{dbg.rowBookmark(0), dbg.rowBookmark(1), dbg.rowBookmark(3)}));
    }

    void editsReachTheDatabaseUnlessReadOnly()
    {
        threeGroups();
        DataControl dat;
        DataGrid dbg;
        dbg.resize(500, 300);
        dbg.setDataSource(&dat);
        point(dat, groupsByName);
        dbg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dbg));

        // Row 1 is Б with id 3. On a writable grid a text set in the cell counts as an edit and is
        // written to the database at once.
        dbg.item(1, 1)->setText(QStringLiteral("Бета"));
        QCOMPARE(scalar(QStringLiteral("select count(*) from groupi where groupid=3 and groupname='Бета'")), 1);

        // A value the database refuses: the user is told and the cell shows the stored value.
        ui::ScopedPrompt prompt;
        // The answer has to be waiting before the edit, because the message comes up inside
        // setText().
        prompt->answerMessage(ui::Answer::Ok);
        dbg.item(1, 0)->setText(QStringLiteral("много"));
        QCOMPARE(prompt->messages().size(), 1);
        // Column 0 is the group id, which takes no such text, so the cell goes back to the stored
        // 3.
        QCOMPARE(dbg.cellText(1, 0), QStringLiteral("3"));

        dbg.setReadOnly(true);
        QCOMPARE(dbg.editTriggers(), QAbstractItemView::NoEditTriggers);
        dbg.item(0, 1)->setText(QStringLiteral("Альфа")); // the program's own text, not an edit
        QCOMPARE(scalar(QStringLiteral("select count(*) from groupi where groupname='Альфа'")), 0);
        dat.refresh();
        // The refresh fills the grid anew, and the read-only switch must survive that together
        // with the edit triggers.
        QVERIFY(dbg.readOnly());
        QCOMPARE(dbg.editTriggers(), QAbstractItemView::NoEditTriggers);
    }
};

// Supplies main() with the application object that widgets need. The moc output is included below
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_datacontrols)
#include "tst_datacontrols.moc"
