/*
 * Builds the word-processor copy of one test: the header paragraphs first, then the questions,
 * which are read into memory and written in the order of their numbers. The click handler supplies
 * the sources and a fresh document, runs the copy and hands over the result. Within a question the
 * head, the linked document or picture, the text, the lists and the key line go out in that
 * sequence. A failure inside a question travels as an exception up to the question loop, which
 * turns it into the outcome's place and reason.
 */
#include "interchange/wordcopy.h"

#include "core/frmmenu.h"
#include "core/globals.h"
#include "platform/db/engine.h"
#include "platform/office/documentparts.h"
#include "platform/office/office.h"
#include "platform/ui/disabledwhile.h"
#include "platform/ui/prompt.h"
#include "results/appealreport.h"
#include "results/rightanswer.h"

#include <QCoreApplication>
#include <QStringList>
#include <optional>

namespace interchange
{

namespace
{

const QString separator = QString(59, u'*');

// Gives the text that follows "* Ответ: ", by answer type. An empty key gives an empty string, so
// the key line then holds its label alone.
QString keyText(const results::QuestionKey& key)
{
    QStringList parts;
    switch (key.tipotvet) {
    case 1:
        // If the key holds several right numbers, the last one wins: 2 and 4 give "4". last()
        // needs a non-empty list, hence the test before it.
        return key.rightNumbers.isEmpty() ? QString() : QString::number(key.rightNumbers.last());
    case 2:
        for (int n : key.rightNumbers)
            parts << QString::number(n);
        return parts.join(QStringLiteral(", "));
    case 3:
        return key.acceptedAnswers.join(QStringLiteral("; "));
    case 4:
        for (const auto& [left, right] : key.pairs)
            parts << results::itemNumber(left) + results::answerLetter(right);
        return parts.join(QStringLiteral(", "));
    case 5:
        for (int alnum : key.sequence)
            parts << QString::number(alnum);
        return parts.join(QStringLiteral(", "));
    default:
        return {};
    }
}

// The paragraph break comes after the text, so the next insertion starts in a paragraph of its
// own.
void append(office::WordDocument& doc, const QString& text)
{
    doc.insertAfter(text);
    doc.insertParagraphAfter();
}

struct Question {
    qint32 voprosid = 0;
    // Stays a Value: the code here prints it with toText() and does no arithmetic on it.
    db::Value numvopr;
    std::optional<qint32> tipotvet; // empty when the question has no answer type
    QString vopros;
    qint32 tipvopros = 0;
    QString linkvopros;
};

// No row for the question leaves the document untouched; a row, or a database failure, leads to
// the insertion. The insertion stands outside the try block, so an error raised there is not
// mistaken for an unreadable picture.
void writePicture(const WordCopySources& s, office::WordDocument& doc, qint32 voprosid)
{
    QByteArray bytes;
    bool found = false;
    try {
        auto pictures = db::Engine::instance().defaultWorkspace().openDatabase(s.dsn2, false, true);
        auto rs =
            pictures->openRecordset(QStringLiteral("select voprpici.voprpic from voprpici where voprpici.voprosid=") +
                                        QString::number(voprosid),
                                    db::RecordsetType::Snapshot);
        if (!rs->eof()) {
            found = true;
            bytes = rs->value(0).toBinary();
        }
        rs->close();
        pictures->close();
    } catch (const db::Error&) {
        // The pictures database that cannot be read is a picture that cannot be inserted.
        found = true;
        // The failure may come after the bytes were read, for instance at a close; clearing them
        // makes it end the same way as a failure to open.
        bytes.clear();
    }
    if (found)
        office::insertStoredPicture(doc, bytes, voprosid);
}

// A question that cannot be written; the copy ends there and says why.
struct QuestionFailure {
    QString why;
};

// One question block, as voprostoword writes it.
void voprostoword(const WordCopySources& s, office::WordDocument& doc, const Question& q, int position,
                  const std::function<void()>& yield)
{
    append(doc, separator);
    // The position counts from 1 within this copy, while numvopr is the stored number: the third
    // question, stored as 7, gets "*3 (№7)".
    append(doc, u'*' + QString::number(position) + QStringLiteral(" (№") + q.numvopr.toText() + u')');
    // Without an answer type neither the lists nor the key can be told; the block ends at its head.
    if (!q.tipotvet)
        throw QuestionFailure{QStringLiteral("У вопроса не задан тип ответа")};
    const qint32 tipotvet = *q.tipotvet;
    if (q.tipvopros == 1) {
        office::insertLinkedDocument(doc, s.pathpicture, q.linkvopros);
    } else if (q.tipvopros == 2) {
        writePicture(s, doc, q.voprosid);
        if (yield)
            yield();
    }
    append(doc, q.vopros);
    // Any other answer type gets neither lists nor key. The block ends after the text, and since
    // nothing is thrown the question still counts as written.
    if (tipotvet < 1 || tipotvet > 5)
        return;
    // The three paragraphs are built whole before any of them is written.
    const results::QuestionKey key =
        results::readQuestionKey(s.maindb, q.voprosid, tipotvet, results::AnswerOrder::asStored);
    // The accepted texts of type 3 appear in the key line, so no numbered list is written for it.
    if (tipotvet != 3)
        append(doc, results::numberedList(key.items, QStringLiteral("\n")));
    if (tipotvet == 4)
        append(doc, results::letteredList(key.rightItems, QStringLiteral("\n")));
    append(doc, QStringLiteral("* Ответ: ") + keyText(key));
}

} // namespace

// Database errors from the header and question list queries pass on to the caller; those that
// escape while a question is written are caught and reported in the outcome.
WordCopyOutcome copyTestToDocument(const WordCopySources& s, office::WordDocument& doc,
                                   const std::function<void()>& yield)
{
    WordCopyOutcome outcome;
    const QString id = QString::number(s.scenarioid);
    {
        auto rs = s.maindb.openRecordset(
            QStringLiteral("select disciplini.disciplina, scenarii.scenario, scenarii.scenauthor, scenarii.datesozd "
                           "from scenarii , disciplini  ") +
                QStringLiteral(" where scenarii.disciplinaid=disciplini.disciplinaid and scenarii.scenarioid=") + id,
            db::RecordsetType::Snapshot);
        // The join drops a test whose disciplinaid matches no row of disciplini, so such a test is
        // reported as not found too.
        if (rs->eof()) {
            outcome.error = QStringLiteral("тест не найден в базе данных");
            return outcome;
        }
        outcome.testFound = true;
        outcome.scenario = rs->value(QStringLiteral("scenario")).toText();
        append(doc, QStringLiteral("Тема: ") + outcome.scenario);
        append(doc, QStringLiteral("Дисциплина: ") + rs->value(QStringLiteral("disciplina")).toText());
        append(doc, QStringLiteral("Авторы: ") + rs->value(QStringLiteral("scenauthor")).toText());
        append(doc, QStringLiteral("Дата: ") + rs->value(QStringLiteral("datesozd")).toText());
        rs->close();
    }

    // The list is read to its end and its recordset closed before the first question is written,
    // because writing runs further queries and may yield to the window system.
    std::vector<Question> questions;
    {
        auto rs = s.maindb.openRecordset(
            QStringLiteral("select  voprosi.voprosid, voprosi.numvopr, voprosi.tipotvet, voprosi.vopros, "
                           "voprosi.tipvopros, voprosi.linkvopros from voprosi   where voprosi.scenarioid=") +
                id + QStringLiteral(" order by voprosi.numvopr"),
            db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            Question q;
            q.voprosid = rs->value(0).toLong();
            q.numvopr = rs->value(1);
            // Null must stay distinct from 0: Null stops the copy at this question, while 0 lies
            // outside 1 to 5 and merely leaves out the lists and the key.
            if (!rs->value(2).isNull())
                q.tipotvet = rs->value(2).toLong();
            q.vopros = rs->value(3).toText();
            q.tipvopros = rs->value(4).toLong();
            q.linkvopros = rs->value(5).toText();
            questions.push_back(std::move(q));
        }
        rs->close();
    }

    for (size_t i = 0; i < questions.size(); ++i) {
        const Question& q = questions[i];
        // For the third question, stored as number 7, stoppedAt becomes "вопрос №7 (3-й по
        // порядку)". The click handler tells a stopped copy from a complete one by this text being
        // non-empty.
        const auto stop = [&](const QString& why) {
            outcome.stoppedAt = QStringLiteral("вопрос №%1 (%2-й по порядку)").arg(q.numvopr.toText()).arg(i + 1);
            outcome.error = why;
        };
        try {
            voprostoword(s, doc, q, int(i) + 1, yield);
        } catch (const db::Error& e) {
            stop(e.description());
            return outcome;
        } catch (const QuestionFailure& f) {
            stop(f.why);
            return outcome;
        }
        // Reached when the block went through without an exception: a stop at the third question
        // leaves 2 here, although that question's first paragraphs are already in the document.
        ++outcome.questions;
    }
    return outcome;
}

void mnuscenwordClick(core::frmmenu& window)
{
    db::Database* maindb = window.maindb();
    const core::Globals& g = core::globals();
    if (!maindb) {
        ui::prompt().message(QStringLiteral("Копирование в документ невозможно: основная база данных не открыта."),
                             ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    // While the copy yields to the window system the window takes no commands, so nothing can
    // close the database under it.
    const ui::DisabledWhile busy(window);

    office::WordDocument doc;
    const WordCopyOutcome outcome = copyTestToDocument(WordCopySources{*maindb, g.dsn2, g.pathpicture, g.curscenarioid},
                                                       doc, [] { QCoreApplication::processEvents(); });
    // Without a test nothing has been appended, so the document is dropped instead of delivered.
    if (!outcome.testFound) {
        ui::prompt().message(QStringLiteral("Копирование в документ не выполнено: ") + outcome.error + u'.',
                             ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    // A copy that stopped partway is delivered as well, before the message about the stop, so the
    // questions already written are kept.
    office::office().deliver(doc, QStringLiteral("Тест ") + outcome.scenario);
    if (!outcome.stoppedAt.isEmpty())
        ui::prompt().message(QStringLiteral("Копирование теста в документ остановлено на: ") + outcome.stoppedAt +
                                 QStringLiteral(".\n") + outcome.error,
                             ui::Buttons::Ok, ui::Icon::Warning);
}

} // namespace interchange
