#include "core/clsvelrconf.h"

#include "core/navigation.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/ui/prompt.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace core
{

namespace
{

// Strips U+0020 only, so a tab beside a key stays and the key then matches nothing. A string of
// nothing but spaces ends as an empty one.
QString trimSpaces(const QString& s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s[begin] == u' ')
        ++begin;
    while (end > begin && s[end - 1] == u' ')
        --end;
    return s.mid(begin, end - begin);
}

// Control does not come back from here, so readfromfile goes on only with a file that was read.
[[noreturn]] void endWithMessage(const QString& text)
{
    ui::prompt().message(text);
    throw ProgramEnd{1};
}

} // namespace

ConfigWriteError::ConfigWriteError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message)
{
}

Clsvelrconf::Clsvelrconf() : iniPath_(defaultIniPath()) {}

Clsvelrconf::Clsvelrconf(const QString& iniPath) : iniPath_(iniPath) {}

QString Clsvelrconf::defaultIniPath()
{
    return platform::joinPath(platform::programFolder(), QStringLiteral("velrconf.ini"));
}

void Clsvelrconf::readLines(const QStringList& lines)
{
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        // Only the first "=" splits: " dsn = C:\a=b.mdb" gives the key DSN and the value "
        // C:\a=b.mdb", its leading space kept.
        const QString key = trimSpaces(line.left(eq).toUpper());
        const QString value = line.mid(eq + 1);
        // When a key appears twice the last line wins, and a missing key leaves its field as it
        // was.
        if (key == u"DSN")
            dsn_ = value;
        else if (key == u"PASSWORDBASE")
            passwordbase_ = value;
        else if (key == u"PATHPICTURE")
            pathpicture_ = value;
        else if (key == u"DSN1")
            dsn1_ = value;
        else if (key == u"DSN2")
            dsn2_ = value;
        else if (key == u"SYSTEMDATABASE")
            systemdatabase_ = value;
    }
}

QStringList Clsvelrconf::lines() const
{
    return {QStringLiteral("DSN=") + dsn_,
            QStringLiteral("DSN1=") + dsn1_,
            QStringLiteral("DSN2=") + dsn2_,
            QStringLiteral("PATHPICTURE=") + pathpicture_,
            QStringLiteral("SYSTEMDATABASE=") + systemdatabase_,
            QStringLiteral("PASSWORDBASE=") + passwordbase_};
}

void Clsvelrconf::readfromfile()
{
    const QFileInfo info(iniPath_);
    // A hidden file, or a folder of this name, counts as missing.
    if (!info.exists() || !info.isFile() || info.isHidden())
        endWithMessage(QStringLiteral("Отсутствует файл ") + iniPath_);
    // The file was written on Windows (CR LF) or edited here (LF): either ends a line.
    const auto content = platform::readTextFile(iniPath_, platform::LineEnds::Any);
    if (!content)
        endWithMessage(QStringLiteral("Не удалось прочитать файл ") + iniPath_);
    readLines(*content);
}

void Clsvelrconf::savetofile() const
{
    // A line break in a value would add lines of its own to the file (a pasted
    // "...\r\nSYSTEMDATABASE=..." a key, which the next reading takes over the real one); other
    // control characters have no place in a path either.
    for (const QString& value : {dsn_, dsn1_, dsn2_, pathpicture_, systemdatabase_, passwordbase_})
        if (std::any_of(value.cbegin(), value.cend(), [](QChar c) { return c.category() == QChar::Other_Control; }))
            throw ConfigWriteError(QStringLiteral("Файл ") + iniPath_ +
                                   QStringLiteral(" не записан: путь содержит управляющий символ (перевод строки, "
                                                  "табуляцию или другой), которого в пути быть не может. Введите "
                                                  "путь без него."));
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        platform::Cp1251Writer writer(buffer);
        for (const QString& line : lines())
            writer.writeLine(line);
        if (writer.unmappable() > 0)
            throw ConfigWriteError(QStringLiteral("Файл ") + iniPath_ +
                                   QStringLiteral(" не записан: путь содержит символы, которых нет в кодовой "
                                                  "странице Windows-1251."));
    }

    // The file is written anew beside the old one and takes its place: it would belong to whoever
    // writes it (an administrator through sudo), and its owner could no longer read it.
    struct stat before {
    };
    const bool existed = ::stat(QFile::encodeName(iniPath_).constData(), &before) == 0;
    QSaveFile file(iniPath_);
    file.setDirectWriteFallback(true);
    const auto fail = [&] {
        throw ConfigWriteError(QStringLiteral("Не удалось записать файл ") + iniPath_ + QStringLiteral(": ") +
                               file.errorString());
    };
    if (!file.open(QIODevice::WriteOnly))
        fail();
    // Set before anything is written: the file holds the owner password.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                             QFileDevice::WriteUser))
        fail();
    // Only the superuser may give a file away; written by anyone else, the file stays theirs,
    // still for the owner alone.
    struct stat now {
    };
    if (existed && ::fstat(file.handle(), &now) == 0 && (now.st_uid != before.st_uid || now.st_gid != before.st_gid))
        static_cast<void>(::fchown(file.handle(), before.st_uid, before.st_gid) == 0);
    if (file.write(bytes) != bytes.size())
        fail();
    if (!file.commit())
        fail();
}

} // namespace core
