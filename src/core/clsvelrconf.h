#pragma once

// velrconf.ini, the one configuration of the program: the paths of the three databases and of
// the workgroup file, the folder of the databases and linked documents, and the scrambled owner
// password. Each user of the class makes an object of its own, which reads the file anew.

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace core
{

// The file could not be written; the message is for the user and names the file.
class ConfigWriteError : public std::runtime_error
{
  public:
    explicit ConfigWriteError(const QString& message);
    const QString& message() const { return message_; }

  private:
    QString message_;
};

class Clsvelrconf
{
  public:
    // velrconf.ini in the folder of the executable.
    Clsvelrconf();
    explicit Clsvelrconf(const QString& iniPath);

    static QString defaultIniPath();
    const QString& iniPath() const { return iniPath_; }

    QString dsn() const { return dsn_; }
    void setDsn(const QString& strdsn) { dsn_ = strdsn; }
    QString dsn1() const { return dsn1_; }
    void setDsn1(const QString& strdsn1) { dsn1_ = strdsn1; }
    QString dsn2() const { return dsn2_; }
    void setDsn2(const QString& strdsn2) { dsn2_ = strdsn2; }
    QString pathpicture() const { return pathpicture_; }
    void setPathpicture(const QString& strpathpicture) { pathpicture_ = strpathpicture; }
    QString systemdatabase() const { return systemdatabase_; }
    void setSystemdatabase(const QString& strsystemdatabase) { systemdatabase_ = strsystemdatabase; }
    QString passwordbase() const { return passwordbase_; }
    void setPasswordbase(const QString& strpasswordbase) { passwordbase_ = strpasswordbase; }

    // Fills the properties from the file. A missing (or unreadable) file is told to the user and
    // ends the program: raises ProgramEnd.
    void readfromfile();
    // Replaces the file by the six lines, readable and writable by the owner only, since it
    // holds the owner password. The old file stays as it was when writing fails
    // (ConfigWriteError), and so it does when a value has a character the Windows Cyrillic code
    // page cannot hold, which would otherwise be written as "?", or a control character (a line
    // break would add lines of its own).
    void savetofile() const;

    // The lines as they are read: a key before the first "=", compared trimmed of spaces and in
    // upper case; the value after it unchanged. Other keys and lines without "=" are ignored.
    void readLines(const QStringList& lines);
    // The six lines in the order they are written, without line ends.
    QStringList lines() const;

  private:
    QString iniPath_;
    QString dsn_;
    QString dsn1_;
    QString dsn2_;
    QString pathpicture_;
    QString systemdatabase_;
    QString passwordbase_;
};

} // namespace core
