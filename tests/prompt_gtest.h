#pragma once

// Included by a GoogleTest that uses ui::ScopedPrompt: an unexpected prompt, or an answer left
// unused at the end of the scope, is a failure of the running test (and does not abort the
// executable).

#include "platform/ui/scriptedprompt.h"

#include <gtest/gtest.h>

namespace testsupport
{

inline void failRunningGTest(const QString& message)
{
    ADD_FAILURE() << "scripted prompt: " << message.toStdString();
}

inline const bool gtestPromptFailures = (ui::setPromptFailureHandler(failRunningGTest), true);

} // namespace testsupport
