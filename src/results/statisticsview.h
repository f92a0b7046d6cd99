#pragma once

// The question that a row of the statistics grid counts, with its answers and its right answer,
// as the statistics window shows it beside the grid.

#include <QString>

namespace db
{
class Database;
}

namespace results
{

QString statQuestionSql(qint32 statscenid, qint32 numvopr);

struct StatQuestionView {
    // Which of the two list labels the view shows, and how wide the answer list is.
    enum class Lists {
        choices,  // the answer list as wide as the question, no right-hand list
        none,     // neither list (text answers, and a number that names no question)
        matching, // the left-hand list at half width less 600 twips, and the right-hand list
        unchanged // an unknown answer type: the labels keep their width, visibility and right-hand text
    };
    bool found = false; // the number names a question of the test
    QString vopros;
    QString alotvet; // numbered answers or items, each entry after "\n\r"
    QString sootvet; // lettered right-hand items (matching only)
    QString otvet;   // "Правильный ответ: " and the right answer
    Lists lists = Lists::none;
};

// The first question of the test with the number; its answers in the order the database returns
// them. A number that names no question of the test gives an empty view.
StatQuestionView statQuestionView(db::Database& maindb, qint32 statscenid, qint32 numvopr);

} // namespace results
