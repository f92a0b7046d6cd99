#pragma once

// Shared by the start-up window tests: a program folder of its own for every test, a clean
// program-wide state, and a stand-in for the main menu window where a test is about another
// window's way back to it.

#include "core/globals.h"
#include "core/navigation.h"
#include "platform/paths.h"
#include "windowtest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>

namespace testsupport
{

// Each run of a test starts as a new run of the program would.
class ProgramFolder
{
  public:
    ProgramFolder()
    {
        platform::setProgramFolder(dir_.path());
        core::resetGlobals();
        core::resetNavigation();
    }
    ~ProgramFolder()
    {
        core::resetNavigation();
        core::resetGlobals();
        platform::setProgramFolder({});
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.path() + QDir::separator() + name; }
    QString ini() const { return filePath(QStringLiteral("velrconf.ini")); }

    bool writeIni(const QByteArray& bytes) const { return write(ini(), bytes); }
    QByteArray readIni() const { return read(ini()); }

    static bool write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

  private:
    QTemporaryDir dir_;
};

// Stands in for a window whose own tests are elsewhere; counts how often it was created.
class StandInWindow : public QMainWindow
{
  public:
    explicit StandInWindow(const QString& name)
    {
        setObjectName(name);
        ++created();
    }
    static int& created()
    {
        static int n = 0;
        return n;
    }
};

inline void registerStandIn(core::WindowId id, const QString& name)
{
    core::registerWindow(id, [name] { return new StandInWindow(name); });
}

using windowtest::settle;

} // namespace testsupport
