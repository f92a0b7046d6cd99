#pragma once

// Where the engine's long work lets a PauseEvery of its thread run. Private to the engine.

namespace db
{

struct PausePoint {
    // Runs the pause when one stands and its interval has passed; cheap otherwise.
    static void reached() noexcept;
    // SQLite's progress handler, installed on every connection: a statement that runs long
    // reaches a pause point every `statementSteps` of its instructions. It never interrupts.
    static int fromStatement(void*) noexcept;
    static constexpr int statementSteps = 1000;
    // A reader of rows reaches one every `rows` rows (besides those of its statement's steps).
    static constexpr int rows = 4096;
};

} // namespace db
