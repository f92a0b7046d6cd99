#pragma once

// The tables of the system's three databases, as the testing stations know them: the layout the
// engine is given when a new set of files is made.

#include "platform/db/tablelayout.h"

#include <vector>

namespace core
{

const std::vector<db::TableLayout>& mainTables();
const std::vector<db::TableLayout>& answerTables();
const std::vector<db::TableLayout>& pictureTables();

} // namespace core
