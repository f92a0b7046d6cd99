/*
 * Turns the listed answers of one attempt into a printed report or a word-processor document.
 * appealDataOf gathers the header and rows from the window, and the two click functions hand that
 * data to printAppeal or copyAppealToDocument. Both walk the answers in order and get their lists
 * and right answer through buildTexts, which reads the question's key from maindb anew for each
 * answer. Printing measures texts against the page limit before writing them, while the document
 * copy can stop at a database error and still deliver what it has.
 */
#include "results/appealreport.h"

#include "platform/db/engine.h"
#include "platform/office/documentparts.h"
#include "platform/office/office.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/prompt.h"
#include "results/frmapp.h"

#include "results/rightanswer.h"

namespace results
{

namespace
{

// Closes the bracket that both reports open with " (№" and rules off the rest of the heading line.
const QString hyphens = QStringLiteral(") ") + QString(43, u'-');

// A number as the printer's number form writes it: a blank in place of the sign of a number that
// is not negative, and a blank after it.
QString numberForm(qint32 n)
{
    // 5 becomes " 5 " and -5 becomes "-5 ", so the heading of answer 1, question 12 prints as " 1
    // (№ 12 ) " followed by the hyphens.
    return (n < 0 ? QString() : QStringLiteral(" ")) + QString::number(n) + u' ';
}

struct Texts {
    int type = 0; // 0 for an answer type outside 1..5
    QString alternatives;
    QString rightHand;
    QString rightAnswer;
};

// An empty answer type, or one outside 1..5, returns before maindb is read. The reports then write
// no lists and leave the right-answer line with its caption alone.
Texts buildTexts(db::Database& maindb, const AppealAnswer& a)
{
    Texts t;
    const int type = a.tipotvet.value_or(0);
    if (type < 1 || type > 5)
        return t;
    t.type = type;
    const QuestionKey key = readQuestionKey(maindb, a.voprosid, type, AnswerOrder::byPosition);
    t.alternatives = numberedList(key.items, QStringLiteral("\n"));
    t.rightHand = letteredList(key.rightItems, QStringLiteral("\n"));
    t.rightAnswer = rightAnswerText(key);
    return t;
}

} // namespace

AppealAnswer appealAnswerOf(const AppAnswer& row, const QString& givenAnswer)
{
    AppealAnswer a;
    // An empty question number or answer type stays empty instead of turning into 0, since the
    // reports write a missing number differently: 0 on paper, nothing after the № in the document.
    a.voprosid = row[appcol::voprosid].toLong();
    if (!row[appcol::numvopr].isNull())
        a.numvopr = row[appcol::numvopr].toLong();
    if (!row[appcol::tipotvet].isNull())
        a.tipotvet = row[appcol::tipotvet].toLong();
    a.vopros = row[appcol::vopros].toText();
    a.tipvopros = row[appcol::tipvopros].isNull() ? 0 : row[appcol::tipvopros].toLong();
    a.linkvopros = row[appcol::linkvopros].toText();
    a.givenAnswer = givenAnswer;
    return a;
}

void printnewpage(office::Printer& p, const QString& text, int limit)
{
    // A text that ends exactly on the limit stays: with limit 14400 and the position at 14000, a
    // height of 400 prints here and 401 goes to a new page.
    if (p.currentY() > 0 && p.textHeight(text) + p.currentY() > limit)
        p.newPage();
}

void printAppeal(office::Printer& p, db::Database& maindb, const AppealData& appeal)
{
    // The font is set before anything else because the heights measured for the page breaks depend
    // on it.
    p.setFontName(QStringLiteral("Courier new cyr"));
    p.setFontSize(10);
    // The limit never lies below the paper, so a text that passes the check fits on the page.
    const int limit = qMin(appealPageLimit, p.printableHeight());

    p.printLine(appealTitle);
    p.printLine();
    p.printLine(appeal.header);
    int i = 0;
    for (const AppealAnswer& a : appeal.answers) {
        ++i;
        p.printLine();
        p.print(numberForm(i));
        p.print(QStringLiteral(" (№"));
        p.print(numberForm(a.numvopr.value_or(0)));
        p.printLine(hyphens);
        printnewpage(p, a.vopros, limit);
        p.printLine(a.vopros);
        const Texts t = buildTexts(maindb, a);
        auto list = [&](const QString& text) {
            printnewpage(p, text, limit);
            p.printLine(text);
            p.printLine();
        };
        // Type 3 gets no list, only its right answer below; type 4 has a second, lettered list.
        if (t.type == 1 || t.type == 2 || t.type == 5) {
            list(t.alternatives);
        } else if (t.type == 4) {
            list(t.alternatives);
            list(t.rightHand);
        }
        p.printLine(QStringLiteral("Ответ: ") + a.givenAnswer);
        printnewpage(p, t.rightAnswer, limit);
        p.printLine(rightAnswerCaption + t.rightAnswer);
    }
}

AppealCopyOutcome copyAppealToDocument(office::WordDocument& doc, db::Database& maindb, db::Database* picturesdb,
                                       const QString& pathpicture, const AppealData& appeal,
                                       const std::function<void()>& yield)
{
    AppealCopyOutcome outcome;
    auto paragraph = [&doc](const QString& text) {
        doc.insertAfter(text);
        doc.insertParagraphAfter();
    };
    paragraph(appealTitle);
    paragraph(appeal.header);
    int i = 0;
    for (const AppealAnswer& a : appeal.answers) {
        ++i;
        // A db::Error ends the whole copy, not just this answer. What was already inserted for the
        // answer stays in the document.
        try {
            // The first break ends the previous answer's last line, which is inserted without one;
            // the second leaves an empty line between answers.
            doc.insertParagraphAfter();
            doc.insertParagraphAfter();
            paragraph(QString::number(i) + QStringLiteral(" (№") +
                      (a.numvopr ? QString::number(*a.numvopr) : QString()) + hyphens);
            if (a.tipvopros == 1) {
                office::insertLinkedDocument(doc, pathpicture, a.linkvopros);
            } else if (a.tipvopros == 2) {
                QByteArray bytes;
                // Stays true without a pictures database, so insertStoredPicture still runs, with
                // empty bytes. An open database that has no row for the question inserts nothing.
                bool found = true;
                if (picturesdb) {
                    auto rs = picturesdb->openRecordset(
                        QStringLiteral("select voprpici.voprpic from voprpici where voprpici.voprosid=") +
                            QString::number(a.voprosid),
                        db::RecordsetType::Snapshot);
                    found = !rs->eof();
                    if (found)
                        bytes = rs->value(0).toBinary();
                    rs->close();
                }
                if (found)
                    office::insertStoredPicture(doc, bytes, a.voprosid);
                if (yield)
                    yield();
            }
            paragraph(a.vopros);
            const Texts t = buildTexts(maindb, a);
            if (t.type == 1 || t.type == 2 || t.type == 5) {
                paragraph(t.alternatives);
            } else if (t.type == 4) {
                paragraph(t.alternatives);
                paragraph(t.rightHand);
            }
            paragraph(QStringLiteral("Ответ тестируемого: ") + a.givenAnswer);
            doc.insertAfter(rightAnswerCaption + t.rightAnswer);
        } catch (const db::Error& e) {
            outcome.stoppedAt = QStringLiteral("ответ %1 (вопрос №%2)")
                                    .arg(i)
                                    .arg(a.numvopr ? QString::number(*a.numvopr) : QStringLiteral("—"));
            outcome.error = e.description();
            return outcome;
        }
        // Reached only when the answer is complete: a failure in the third answer returns with a
        // count of 2.
        ++outcome.answers;
    }
    return outcome;
}

void mnuappprintClick(db::Database& maindb, const AppealData& appeal)
{
    auto printer = office::office().printer(QStringLiteral("Апелляция"));
    printAppeal(*printer, maindb, appeal);
    printer->endDoc();
}

void mnuappwordClick(db::Database& maindb, db::Database* picturesdb, const QString& pathpicture,
                     const AppealData& appeal, const std::function<void()>& yield)
{
    office::WordDocument doc;
    const AppealCopyOutcome outcome = copyAppealToDocument(doc, maindb, picturesdb, pathpicture, appeal, yield);
    // Delivered before the outcome is examined, so a copy that stopped halfway still goes out and
    // the message then says where it ended.
    office::office().deliver(doc, QStringLiteral("Апелляция"));
    if (!outcome.stoppedAt.isEmpty())
        ui::prompt().message(QStringLiteral("Копирование апелляции в документ остановлено на: ") + outcome.stoppedAt +
                                 QStringLiteral(".\n") + outcome.error,
                             ui::Buttons::Ok, ui::Icon::Warning);
}

AppealData appealDataOf(const frmapp& w)
{
    AppealData d;
    d.header = w.header();
    const std::vector<AppAnswer>& rows = w.appanswers();
    // Grid row 0 holds the headings, so rows[0] pairs with grid row 1, and column 2 is the answer
    // text. The grid must keep the order in which it was filled.
    for (size_t i = 0; i < rows.size(); ++i)
        d.answers.push_back(appealAnswerOf(rows[i], w.grid().textMatrix(int(i) + 1, 2)));
    return d;
}

} // namespace results
