#pragma once

// Included by a Qt Test that uses ui::ScopedPrompt: an unexpected prompt, or an answer left unused
// at the end of the scope, fails the running test function (and does not abort the executable).

#include "platform/ui/scriptedprompt.h"

#include <QTest>

namespace testsupport
{

inline void failRunningQtTest(const QString& message)
{
    QTest::qFail(qUtf8Printable(QStringLiteral("scripted prompt: ") + message), __FILE__, __LINE__);
}

inline const bool qtestPromptFailures = (ui::setPromptFailureHandler(failRunningQtTest), true);

} // namespace testsupport
