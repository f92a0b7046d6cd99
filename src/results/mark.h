#pragma once

// The text of a result's mark, one rule for the whole system: the attempt's control type decides
// whether its ocenka is a mark 2..5, a rating level named by the test, or whether the stored
// pass/fail wording stands.

#include "platform/db/value.h"

#include <QString>
#include <array>

namespace results
{

struct MarkInput {
    db::Value scentipcon;              // controltype of the attempt; Null counts as mark
    db::Value ocenka;                  // the mark or the rating level
    db::Value zachet;                  // the pass/fail wording
    std::array<db::Value, 5> levels{}; // msgzagolovok1..5 of the test
};

QString markText(const MarkInput& in);

} // namespace results
