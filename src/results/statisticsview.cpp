/*
 * Looks up a question of the test by its number and assembles what is shown of it: text, lists and
 * right answer. The question row gives the id and the type; one QuestionKey read with them then
 * feeds both lists and the answer text.
 */
#include "results/statisticsview.h"

#include "platform/db/engine.h"
#include "results/rightanswer.h"

namespace results
{

QString statQuestionSql(qint32 statscenid, qint32 numvopr)
{
    return QStringLiteral("select voprosi.voprosid, voprosi.vopros, voprosi.tipotvet from voprosi   where "
                          "voprosi.scenarioid=") +
           QString::number(statscenid) + QStringLiteral(" and voprosi.numvopr=") + QString::number(numvopr);
}

StatQuestionView statQuestionView(db::Database& maindb, qint32 statscenid, qint32 numvopr)
{
    StatQuestionView view;
    // Set before the look-up, so the caption stands even in the view returned when no question is
    // found.
    view.otvet = rightAnswerCaption;
    qint32 voprosid = 0;
    int tipotvet = 0;
    {
        auto rs = maindb.openRecordset(statQuestionSql(statscenid, numvopr), db::RecordsetType::Snapshot);
        if (rs->eof())
            return view; // the row of number 0, or a question renumbered or deleted since
        voprosid = rs->value(0).toLong();
        view.vopros = rs->value(1).toText();
        tipotvet = rs->value(2).toLong();
        rs->close();
    }
    view.found = true;
    // A single read matters here: asStored leaves the order to the database, and the numbers in
    // the answer must fit the list shown.
    const QuestionKey key = readQuestionKey(maindb, voprosid, tipotvet, AnswerOrder::asStored);
    switch (tipotvet) {
    case 1:
    case 2:
    case 5:
        view.lists = StatQuestionView::Lists::choices;
        break;
    case 3:
        view.lists = StatQuestionView::Lists::none;
        break;
    case 4:
        view.lists = StatQuestionView::Lists::matching;
        break;
    default:
        view.lists = StatQuestionView::Lists::unchanged;
        break;
    }
    if (tipotvet != 3)
        view.alotvet = numberedList(key.items);
    if (tipotvet == 4)
        view.sootvet = letteredList(key.rightItems);
    view.otvet += rightAnswerText(key);
    return view;
}

} // namespace results
