#pragma once

// Program-wide state: what one window hands to the next. Nothing of it is stored between runs;
// at start every number is 0 and every text empty.

#include <QByteArray>
#include <QString>
#include <QVector>

namespace core
{

// The question editor's memory: ids of questions in the order memorised, without duplicates. It
// outlives the editor window, so that a later visit to another test can paste them.
class QuestionMemory
{
  public:
    bool add(qint32 voprosid);    // true when it was not memorised yet
    bool remove(qint32 voprosid); // true when it was memorised
    void clear() { ids_.clear(); }
    const QVector<qint32>& ids() const { return ids_; }
    qint32 count() const { return qint32(ids_.size()); }

  private:
    QVector<qint32> ids_;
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

    QuestionMemory voprmem;

    qint32 dbstarted = 0;
    QString ownerpassword;
    QByteArray passwork; // the scrambler works on bytes (XOR yields 0x00, 0x98, ...)
    QByteArray passseedstring;
};

Globals& globals();
void resetGlobals(); // tests start every case from a fresh run

} // namespace core
