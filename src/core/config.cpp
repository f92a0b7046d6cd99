/*
 * Converts the owner password between its plain and its stored text, and fills a Clsvelrconf with
 * paths inside one folder before saving it.
 */
#include "core/config.h"

#include "core/clsvelrconf.h"
#include "core/scrambler.h"
#include "platform/codepage.h"
#include "platform/paths.h"

namespace core
{

QString scrambleOwnerPassword(const QString& ownerPassword)
{
    qsizetype unmappable = 0;
    const QByteArray plain = platform::toCp1251(ownerPassword, &unmappable);
    if (unmappable > 0)
        throw ConfigWriteError(
            QStringLiteral("Пароль владельца содержит символы, которых нет в кодовой странице Windows-1251."));
    return QString::fromLatin1(scrambler::scramble(plain));
}

QString unscrambleOwnerPassword(const QString& passwordbase)
{
    return platform::fromCp1251(scrambler::unscramble(platform::toCp1251(passwordbase)));
}

// The object is filled without reading the file first, so no value of an earlier ini survives. The
// password is scrambled before savetofile runs, so one that cannot be encoded raises its error
// before the file is touched.
void writeDemoConfig(const QString& iniPath, const QString& dir, const QString& ownerPassword)
{
    Clsvelrconf conf(iniPath);
    conf.setDsn(platform::joinPath(dir, QStringLiteral("ZEDO32.MDB")));
    conf.setDsn1(platform::joinPath(dir, QStringLiteral("OTVETI.MDB")));
    conf.setDsn2(platform::joinPath(dir, QStringLiteral("VOPRPICI.MDB")));
    conf.setPathpicture(dir);
    conf.setSystemdatabase(platform::joinPath(dir, QStringLiteral("ZELMAR32.MDW")));
    conf.setPasswordbase(scrambleOwnerPassword(ownerPassword));
    conf.savetofile();
}

} // namespace core
