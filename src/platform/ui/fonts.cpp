#include "platform/ui/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace ui
{

QString cyrillicMonospaceFamily()
{
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")}) {
        if (installed.contains(family, Qt::CaseInsensitive))
            return family;
    }
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

QString dialogFamily()
{
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}) {
        if (installed.contains(family, Qt::CaseInsensitive))
            return family;
    }
    return QFont().family();
}

QFont dialogFont()
{
    QFont f;
    f.setFamily(dialogFamily());
    f.setPointSizeF(8);
    return f;
}

QString registerFontSubstitutions()
{
    const QString family = cyrillicMonospaceFamily();
    // Qt compares family names without regard to case, but the forms the system writes are
    // registered each in its own right so as not to depend on that.
    for (const QString& name : {QStringLiteral("Courier New Cyr"), QStringLiteral("Courier new cyr"),
                                QStringLiteral("courier new cyr"), QStringLiteral("COURIER NEW CYR")})
        QFont::insertSubstitution(name, family);
    const QString dialog = dialogFamily();
    for (const QString& name : {QStringLiteral("MS Sans Serif"), QStringLiteral("ms sans serif")})
        QFont::insertSubstitution(name, dialog);
    return family;
}

} // namespace ui
