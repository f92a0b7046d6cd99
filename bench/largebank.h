#pragma once

// A bank the size a large faculty reaches after years: one test of 20 questions taken
// `attempts` times (1,000,000 attempts give 20,000,000 answers), by 10,000 examinees in 40
// groups. Made with raw SQLite prepared inserts in large transactions and kept between runs in
// a folder of its own under TMPDIR, so only the first run pays for it.

#include "core/systemfiles.h"

#include <QString>
#include <vector>

namespace benchsupport
{

struct LargeBank {
    core::SystemFiles files;
    QString password;
    static constexpr int scenarioid = 1;
    static constexpr int questions = 20;
    static constexpr int groups = 40;
    static constexpr int examinees = 10000;
    int attempts = 0;
};

// The bank of `attempts` attempts in TMPDIR/ruvidadi-largebank-<attempts>, made when it is not
// there yet (or was left half made), and the engine set up to open it.
LargeBank largeBank(int attempts);

// `count` attempt ids spread evenly over the bank (every attempts/count-th), ascending: the
// attempts of a few groups chosen together lie scattered over the file like that.
std::vector<int> spreadAttempts(const LargeBank& bank, int count);

} // namespace benchsupport
