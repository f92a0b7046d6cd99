// ruvidadi-mkdb: creates a new, empty set of the system's files (the main, answers and pictures
// databases and the workgroup file with the owner account) in a folder, optionally with a small
// demonstration bank and the velrconf.ini that names them.

#include "app/mkdb/demoattempts.h"
#include "app/mkdb/demobank.h"
#include "core/clsvelrconf.h"
#include "core/config.h"
#include "core/systemfiles.h"
#include "platform/db/engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>

namespace
{

const char* usage = "Использование: ruvidadi-mkdb --owner-password ПАРОЛЬ [--demo] [--config ФАЙЛ] ПАПКА\n"
                    "Создает в папке ZEDO32.MDB, OTVETI.MDB, VOPRPICI.MDB и ZELMAR32.MDW с учетной записью владельца\n"
                    "\"njudbxnguzt\" и заданным паролем; существующие файлы не перезаписываются.\n"
                    "  --owner-password -   прочитать пароль из первой строки стандартного ввода\n"
                    "  --demo               добавить небольшой демонстрационный банк тестов\n"
                    "  --config ФАЙЛ        записать velrconf.ini, указывающий на созданные файлы\n";

void removeNewFiles(const core::SystemFiles& files)
{
    db::Engine::instance().defaultWorkspace().close();
    for (const QString& f : {files.main, files.answers, files.pictures, files.workgroup})
        db::Engine::removeDatabaseFile(f);
}

int fail(const QString& message)
{
    QTextStream(stderr) << message << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString dir, config, password;
    bool demo = false, passwordGiven = false;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--owner-password") && i + 1 < args.size()) {
            password = args[++i];
            passwordGiven = true;
        } else if (a == QLatin1String("--config") && i + 1 < args.size()) {
            config = args[++i];
        } else if (a == QLatin1String("--demo")) {
            demo = true;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::fputs(usage, stdout);
            return 0;
        } else if (!a.startsWith(QLatin1String("--")) && dir.isEmpty()) {
            dir = a;
        } else {
            std::fputs(usage, stderr);
            return 2;
        }
    }
    if (!passwordGiven || dir.isEmpty()) {
        std::fputs(usage, stderr);
        return 2;
    }
    if (password == QLatin1String("-")) {
        // Keeps the password out of the list of running processes.
        std::string line;
        std::getline(std::cin, line);
        password = QString::fromUtf8(line.c_str()).trimmed();
    }
    if (password.isEmpty())
        return fail(QStringLiteral("Пароль владельца не может быть пустым."));
    if (!config.isEmpty() && QFileInfo::exists(config))
        return fail(QStringLiteral("Файл '%1' уже существует; он не перезаписывается.").arg(config));
    if (!config.isEmpty()) {
        // A password the Windows Cyrillic code page cannot hold could never be typed at a testing
        // station; find that out before any file is made.
        try {
            core::scrambleOwnerPassword(password);
        } catch (const std::exception& e) {
            return fail(QString::fromUtf8(e.what()));
        }
    }

    core::SystemFiles files;
    try {
        files = core::createSystemFiles(dir, password);
    } catch (const db::Error& e) {
        return fail(QStringLiteral("Не удалось создать файлы: %1 (номер %2)").arg(e.description()).arg(e.number()));
    }
    if (demo) {
        try {
            demobank::fillDemoBank(files, password);
            demobank::addReviewAttempts(files);
        } catch (const db::Error& e) {
            // The files were made by this run a moment ago: a half-filled bank is not left behind.
            removeNewFiles(files);
            return fail(QStringLiteral("Не удалось добавить демонстрационный банк: %1 (номер %2)")
                            .arg(e.description())
                            .arg(e.number()));
        }
    }
    QTextStream out(stdout);
    for (const QString& f : {files.main, files.answers, files.pictures, files.workgroup})
        out << QStringLiteral("Создан файл ") << QDir::toNativeSeparators(f) << Qt::endl;
    if (demo)
        out << QStringLiteral("Добавлен демонстрационный банк тестов.") << Qt::endl;
    if (!config.isEmpty()) {
        try {
            core::writeDemoConfig(config, QDir(dir).absolutePath(), password);
        } catch (const std::exception& e) {
            return fail(QStringLiteral("Не удалось записать '%1': %2").arg(config, QString::fromUtf8(e.what())));
        }
        out << QStringLiteral("Записан файл ") << QDir::toNativeSeparators(config) << Qt::endl;
    }
    return 0;
}
