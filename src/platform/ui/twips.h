#pragma once

// Windows are laid out in twips, 15 to a pixel on the 96-dpi screens they were designed on; on a
// screen of another logical resolution the pixels scale with it, so a window keeps its proportions
// to its text.

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QSize>

namespace ui
{

inline constexpr int twipsPerPixel = 15;
inline constexpr qreal designDpi = 96.0;

// The primary screen's logical resolution; 96 without a screen.
inline qreal logicalDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : designDpi;
}

inline int twipsToPixels(int twips, qreal dpi)
{
    return qRound(twips * dpi / (twipsPerPixel * designDpi));
}
inline int twipsToPixels(int twips)
{
    return twipsToPixels(twips, logicalDpi());
}

inline int pixelsToTwips(int pixels, qreal dpi)
{
    return qRound(pixels * twipsPerPixel * designDpi / dpi);
}
inline int pixelsToTwips(int pixels)
{
    return pixelsToTwips(pixels, logicalDpi());
}

inline QSize sizeFromTwips(int width, int height)
{
    return {twipsToPixels(width), twipsToPixels(height)};
}

inline QRect fromTwips(int left, int top, int width, int height)
{
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

} // namespace ui
