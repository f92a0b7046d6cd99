// The demonstration bank holds what every window needs, stored as the editor and a testing
// station store it.

#include "support/dbfixture.h"

using namespace dbtest;

// The snapshot stays open while further statements run on the same connection, so each question is
// checked against its answers and key rows as the walk reaches it, in the order of numvopr.
TEST_F(SystemFilesTest, DemoBankHasAQuestionOfEachTypeWithItsKey)
{
    auto maindb = openMain();
    auto q = maindb->openRecordset(QStringLiteral("select voprosi.voprosid, voprosi.tipotvet from voprosi order by "
                                                  "voprosi.numvopr"),
                                   db::RecordsetType::Snapshot);
    QList<int> types;
    for (; !q->eof(); q->moveNext()) {
        const qint32 id = q->value(0).toLong();
        types << q->value(1).toLong();
        // Every answer and item has at least one key row.
        EXPECT_EQ(scalar(*maindb, QStringLiteral("select count(*) from alotveti where voprosid=%1 and alotvetid not in "
                                                 "(select alotvetid from vopr_alotveti where voprosid=%1)")
                                      .arg(id))
                      .toLong(),
                  0)
            << id;
        // The count above is also zero for a question without answers, so this one asks besides
        // for at least one key row marked True.
        EXPECT_GT(scalar(*maindb, QStringLiteral("select count(*) from vopr_alotveti where voprosid=%1 and "
                                                 "pravilnost=True")
                                      .arg(id))
                      .toLong(),
                  0)
            << id;
    }
    // The whole list is compared, so a missing question, a sixth one or two in swapped places
    // fails here.
    EXPECT_EQ(types, QList<int>({1, 2, 3, 4, 5}));
    // The key rows without a right-hand item of their own carry the smallest sootvetid.
    const qint32 placeholder =
        scalar(*maindb, QStringLiteral("select min (sootvetid) as soot from  sootveti  ")).toLong();
    // Type 4 is left out because its key rows may name right-hand items of their own.
    EXPECT_EQ(scalar(*maindb, QStringLiteral("select count(*) from vopr_alotveti, voprosi where "
                                             "vopr_alotveti.voprosid=voprosi.voprosid and voprosi.tipotvet<>4 and "
                                             "vopr_alotveti.sootvetid<>%1")
                                  .arg(placeholder))
                  .toLong(),
              0);
}

// Attempts are in one database and their answers in another, so no single statement joins them:
// the loop counts the answers by oprosid instead.
TEST_F(SystemFilesTest, DemoAttemptsAgreeWithTheirRecordedAnswers)
{
    auto maindb = openMain();
    auto answersdb = openAnswers();
    // An attempt whose prerivan has no row in prertext drops out of this join and is not checked
    // below.
    auto a = maindb->openRecordset(QStringLiteral("select oprosi.oprosid, oprosi.npravil, oprosi.nvopr, "
                                                  "oprosi.prerivan, prertext.text from oprosi, prertext where "
                                                  "prertext.prerivan=oprosi.prerivan"),
                                   db::RecordsetType::Snapshot);
    int running = 0, finished = 0;
    for (; !a->eof(); a->moveNext()) {
        const qint32 id = a->value(0).toLong();
        EXPECT_FALSE(a->value(QStringLiteral("text")).toText().isEmpty());
        const qint32 right =
            scalar(*answersdb,
                   QStringLiteral("select count(*) from otveti where otveti.itog=1 and otveti.oprosid=%1").arg(id))
                .toLong();
        const qint32 answered =
            scalar(*answersdb, QStringLiteral("select count(*) from otveti where otveti.oprosid=%1").arg(id)).toLong();
        // A running attempt has no result yet, and its answers must be fewer than nvopr, not equal
        // to it.
        if (a->value(QStringLiteral("prerivan")).toLong() == 0) {
            ++running;
            EXPECT_TRUE(a->value(QStringLiteral("npravil")).isNull());
            EXPECT_LT(answered, a->value(QStringLiteral("nvopr")).toLong());
        } else {
            ++finished;
            EXPECT_EQ(a->value(QStringLiteral("npravil")).toLong(), right) << id;
            // Wrong answers count here too: with nvopr 5 and npravil 3, five rows are needed,
            // three of them with itog=1.
            EXPECT_EQ(answered, a->value(QStringLiteral("nvopr")).toLong()) << id;
        }
    }
    // Without these totals an empty record set would pass, as the loop's checks would not run.
    EXPECT_EQ(running, 1);
    EXPECT_GE(finished, 2);
    EXPECT_GT(scalar(*maindb, QStringLiteral("select count(*) from prava_scen, groupi where "
                                             "prava_scen.groupid=groupi.groupid"))
                  .toLong(),
              0);
}
