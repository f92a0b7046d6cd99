#pragma once

// A second process using the engine on the same files, as a testing station does: the test
// executable started again to run only the worker test, told its part by the environment.

#include <QProcess>
#include <QString>
#include <memory>

namespace dbtest
{

// Starts this test executable as a worker with `role` on the system files in `dir`; it reads
// its standard input until it is closed (the signal to stop, where the role waits for one).
std::unique_ptr<QProcess> startWorker(const QString& role, const QString& dir, int durationMs = 0);

// Waits for a line the worker prints (such as "ready"); false when it ends first or times out.
bool waitForLine(QProcess& p, const QByteArray& line, int timeoutMs = 20000);

} // namespace dbtest
