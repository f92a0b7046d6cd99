#pragma once

#include <string>

// A file-system layer for SQLite that kills its own process at a chosen point: registered as the
// default layer in front of the real one, it counts every call that changes a file (a write, a
// truncation, a flush to disk, a deletion) and raises SIGKILL instead of the Nth, so that a test
// can stop a writer between any two of its file operations, the way a power cut of the program
// (not of the machine) does.

namespace crashtest
{

// Registers the layer as SQLite's default; call before the first database is opened.
void installKillVfs();
// Counting starts afresh; at call number `killAt` (1-based) the process is killed before the call
// is made. 0 counts without killing.
void armKill(long killAt);
// File-changing calls counted since armKill.
long fileChanges();
// Those calls in their order, one letter each: w (write), t (truncation), s (sync), d (deletion),
// so that a test can choose its points where the kinds change.
const std::string& fileChangeKinds();

} // namespace crashtest
