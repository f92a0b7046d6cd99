#pragma once

// Program-wide state: what one window hands to the next. Nothing of it is stored between runs;
// at start every number is 0 and every text empty.

#include <QByteArray>
#include <QString>
#include <QVector>

namespace core
{

// The question editor's memory, the program-wide `voprmem` with its count `voprmemcount`: ids of
// questions in the order memorised, without duplicates. It outlives the editor window, so that a
// later visit to another test can paste them. The count says how many entries are in use (the
// clear only sets it to 0); this view keeps the two in step, so no caller handles them apart.
class QuestionMemory
{
  public:
    QuestionMemory(QVector<qint32>& voprmem, qint32& voprmemcount) : ids_(voprmem), count_(voprmemcount) {}
    bool add(qint32 voprosid);    // true when it was not memorised yet
    bool remove(qint32 voprosid); // true when it was memorised
    void clear();
    QVector<qint32> ids() const; // the entries in use
    qint32 count() const { return count_; }

  private:
    void trim();
    QVector<qint32>& ids_;
    qint32& count_;
};

struct Globals {
    QString dsn;         // main database
    QString dsn1;        // answers database
    QString dsn2;        // pictures database
    QString pathpicture; // folder of the databases and of the linked documents

    qint32 curscenarioid = 0;
    QString curscenario;
    qint32 curdisciplinaid = 0;

    QString oprossql;
    qint32 curoprosid = 0;

    QString quote; // set by the access window only

    QVector<qint32> voprmem;
    qint32 voprmemcount = 0;
    QuestionMemory questionMemory() { return QuestionMemory(voprmem, voprmemcount); }

    qint32 dbstarted = 0;
    QString ownerpassword;
    QByteArray passwork; // the scrambler works on bytes (XOR yields 0x00, 0x98, ...)
    QByteArray passseedstring;
};

Globals& globals();
void resetGlobals(); // tests start every case from a fresh run

} // namespace core
