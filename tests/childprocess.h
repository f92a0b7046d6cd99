#pragma once

// This test executable started again to run one test only, told its part by the environment: a
// second program on the same files, or one killed at a chosen point while it writes.

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace testsupport
{

// Starts `test` ("Suite.Name") of this executable offscreen, with `vars` added to this process's
// environment.
inline std::unique_ptr<QProcess> startThisProgram(const QString& test,
                                                  const std::vector<std::pair<QString, QString>>& vars)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : vars)
        env.insert(name, value);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p->setProcessEnvironment(env);
    p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
    return p;
}

} // namespace testsupport
