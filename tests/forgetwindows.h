#pragma once

// The windows a window test opened go with its bank. A logic test opens none and links no window
// library, so only the window tests' executables (compiled with RUVIDADI_WINDOW_TESTS) forget them.

#ifdef RUVIDADI_WINDOW_TESTS
#include "core/navigation.h"
#endif

namespace testsupport
{

inline void forgetWindows()
{
#ifdef RUVIDADI_WINDOW_TESTS
    core::resetNavigation();
#endif
}

} // namespace testsupport
