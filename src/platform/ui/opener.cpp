/*
 * Opens a document through Qt's desktop services, unless installed() holds another opener, which
 * then takes the calls made through opener().
 */
#include "platform/ui/opener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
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
        // isFile is false for a folder as well as for a missing path, so neither reaches the
        // desktop.
        if (!file.isFile())
            return false;
        // Offscreen there is nobody to see the document; starting an application from a test run
        // would only leave it behind.
        const QString platform = QGuiApplication::platformName();
        if (!QGuiApplication::instance() || platform == QLatin1String("offscreen") ||
            platform == QLatin1String("minimal"))
            return false;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
    }
};

std::unique_ptr<Opener>& installed()
{
    static std::unique_ptr<Opener> o;
    return o;
}

} // namespace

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
