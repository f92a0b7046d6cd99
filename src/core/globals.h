#pragma once

// Program-wide state: what one window hands to the next. Nothing of it is stored between runs;
// at start every number is 0 and every text empty.

#include <QByteArray>
#include <QString>
#include <QVector>

namespace core
{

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

    qint32 dbstarted = 0;
    QString ownerpassword;
    QByteArray passwork; // the scrambler works on bytes (XOR yields 0x00, 0x98, ...)
    QByteArray passseedstring;
};

Globals& globals();
void resetGlobals(); // tests start every case from a fresh run

} // namespace core
