#pragma once

// Hands a finished document (a report, a copy for the word processor or the spreadsheet) to the
// desktop's default application for its type. The answer tells the caller whether that could be
// done, so that it can otherwise tell the user where the file was saved.

#include <QString>
#include <QStringList>
#include <memory>

namespace ui
{

class Opener
{
  public:
    virtual ~Opener() = default;
    virtual bool open(const QString& path) = 0;
};

// Runs a program of the desktop that opens a file, with the file's path as its last argument, and
// waits up to the patience (from the program's start) for its answer: a program that cannot be
// started, or that ends with a failure meanwhile, has not opened the file (xdg-open ends so when no
// application is set for the file's type). One still running then is taken to show the file and is
// left to run. The wait serves the application's events except the user's input, so the windows
// stay painted; it needs the application object.
class CommandOpener : public Opener
{
  public:
    explicit CommandOpener(QString program, QStringList arguments = {}, int patienceMs = 3000);
    bool open(const QString& path) override;

  private:
    QString program_;
    QStringList arguments_;
    int patienceMs_;
};

// The real opener (false for a missing file, for a file the desktop's opener fails to open, and
// without a display) unless a test installed another.
Opener& opener();
void setOpener(std::unique_ptr<Opener> o);
std::unique_ptr<Opener> replaceOpener(std::unique_ptr<Opener> o); // returns the previous one

// Records the paths and answers with a result the test chooses (true unless told otherwise).
class ScriptedOpener : public Opener
{
  public:
    bool open(const QString& path) override
    {
        opened_.append(path);
        return result_;
    }
    void setResult(bool result) { result_ = result; }
    const QStringList& opened() const { return opened_; }

  private:
    QStringList opened_;
    bool result_ = true;
};

// Installs a fresh scripted opener for its scope and puts the previous one back at its end.
class ScopedOpener
{
  public:
    ScopedOpener();
    ~ScopedOpener();
    ScopedOpener(const ScopedOpener&) = delete;
    ScopedOpener& operator=(const ScopedOpener&) = delete;

    ScriptedOpener& operator*() const { return *scripted_; }
    ScriptedOpener* operator->() const { return scripted_; }

  private:
    ScriptedOpener* scripted_;
    std::unique_ptr<Opener> previous_;
};

} // namespace ui
