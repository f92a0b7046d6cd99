/*
 * Starts the running test executable again as a child process, passes it its part through
 * environment variables, and then polls its standard output for an expected line. The caller owns
 * the returned process and hands it to waitForLine to synchronise with the child.
 */
#include "worker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>

namespace dbtest
{

std::unique_ptr<QProcess> startWorker(const QString& role, const QString& dir, int durationMs)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RUVIDADI_DB_WORKER"), role);
    env.insert(QStringLiteral("RUVIDADI_DB_WORKER_DIR"), dir);
    env.insert(QStringLiteral("RUVIDADI_DB_WORKER_MS"), QString::number(durationMs));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::SeparateChannels);
    p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=DbWorker.Run")});
    p->waitForStarted();
    return p;
}

bool waitForLine(QProcess& p, const QByteArray& line, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    QByteArray seen;
    while (t.elapsed() < timeoutMs) {
        // Buffered lines are taken without waiting; otherwise a wait ends after 100 ms, so the
        // deadline and the child's state are rechecked.
        if (p.canReadLine() || p.waitForReadyRead(100)) {
            while (p.canReadLine()) {
                const QByteArray l = p.readLine().trimmed();
                if (l == line)
                    return true;
            }
        }
        if (p.state() == QProcess::NotRunning && !p.canReadLine())
            return false;
    }
    return false;
}

} // namespace dbtest
