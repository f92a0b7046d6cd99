/*
 * Runs the test executable again as a child and reads its output by lines. The role, folder and
 * duration travel only in environment variables.
 */
#include "worker.h"

#include "childprocess.h"

#include <QElapsedTimer>

namespace dbtest
{

std::unique_ptr<QProcess> startWorker(const QString& role, const QString& dir, int durationMs)
{
    auto p = testsupport::startThisProgram(QStringLiteral("DbWorker.Run"),
                                           {{QStringLiteral("RUVIDADI_DB_WORKER"), role},
                                            {QStringLiteral("RUVIDADI_DB_WORKER_DIR"), dir},
                                            {QStringLiteral("RUVIDADI_DB_WORKER_MS"), QString::number(durationMs)}});
    p->waitForStarted();
    return p;
}

bool waitForLine(QProcess& p, const QByteArray& line, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    QByteArray seen;
    while (t.elapsed() < timeoutMs) {
        // Lines already buffered are taken first, as waitForReadyRead reports only new data;
        // slices of 100 ms let the loop look at the deadline.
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
