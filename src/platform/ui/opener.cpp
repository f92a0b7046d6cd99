#include "platform/ui/opener.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>
#include <QUrl>

namespace ui
{

namespace
{

class DesktopOpener : public Opener
{
  public:
    bool open(const QString& path) override
    {
        const QFileInfo file(path);
        if (!file.isFile())
            return false;
        // Offscreen there is nobody to see the document; starting an application from a test run
        // would only leave it behind.
        const QString platform = QGuiApplication::platformName();
        if (!QGuiApplication::instance() || platform == QLatin1String("offscreen") ||
            platform == QLatin1String("minimal"))
            return false;
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
        // Qt starts xdg-open without waiting for it, so a desktop with no application for the
        // type would count as success and the user would hear nothing of the file.
        return CommandOpener(QStringLiteral("xdg-open")).open(file.absoluteFilePath());
#else
        // The shell there answers the opening itself, a missing association included.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
#endif
    }
};

std::unique_ptr<Opener>& installed()
{
    static std::unique_ptr<Opener> o;
    return o;
}

} // namespace

CommandOpener::CommandOpener(QString program, QStringList arguments, int patienceMs)
    : program_(std::move(program)), arguments_(std::move(arguments)), patienceMs_(patienceMs)
{
}

bool CommandOpener::open(const QString& path)
{
    // The wait runs in an event loop of its own, which needs the application's.
    if (!QCoreApplication::instance())
        return false;
    auto process = std::make_unique<QProcess>();
    // Nobody reads what the program writes; a full pipe would stop it.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->setStandardInputFile(QProcess::nullDevice());

    // The window stays painted and its timers run while the opener decides, but a click or a key
    // waits until the verdict is in, so nothing starts a second opening meanwhile.
    QEventLoop loop;
    bool ended = false;
    bool failed = false; // not started, or crashed
    QObject::connect(process.get(), &QProcess::finished, &loop, [&] {
        ended = true;
        loop.quit();
    });
    QObject::connect(process.get(), &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart && error != QProcess::Crashed)
            return;
        failed = true;
        // A program that never started sends no finished.
        if (error == QProcess::FailedToStart)
            ended = true;
        loop.quit();
    });
    // The patience runs from the program's start, so one that cannot be started is always told.
    QTimer patience;
    patience.setSingleShot(true);
    patience.setInterval(patienceMs_);
    QObject::connect(&patience, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(process.get(), &QProcess::started, &patience, qOverload<>(&QTimer::start));

    process->start(program_, arguments_ + QStringList{path});
    // The start may have failed already, before any loop could hear of it.
    if (!ended && !failed)
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (failed)
        return false;
    if (ended || process->state() == QProcess::NotRunning)
        return process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    // Still running: it shows the file. It lives on until it ends, and is not waited for.
    QProcess* running = process.release();
    running->setParent(QCoreApplication::instance());
    QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
    return true;
}

Opener& opener()
{
    static DesktopOpener real;
    if (installed())
        return *installed();
    return real;
}

void setOpener(std::unique_ptr<Opener> o)
{
    installed() = std::move(o);
}

std::unique_ptr<Opener> replaceOpener(std::unique_ptr<Opener> o)
{
    std::unique_ptr<Opener> previous = std::move(installed());
    installed() = std::move(o);
    return previous;
}

ScopedOpener::ScopedOpener()
{
    auto scripted = std::make_unique<ScriptedOpener>();
    // The raw pointer is taken before the move, which leaves scripted empty; installed() then owns
    // the object.
    scripted_ = scripted.get();
    previous_ = replaceOpener(std::move(scripted));
}

ScopedOpener::~ScopedOpener()
{
    // The returned opener is destroyed here, and its recorded paths with it; a null previous_
    // brings the real opener back.
    replaceOpener(std::move(previous_));
}

} // namespace ui
