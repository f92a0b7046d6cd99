#pragma once

// More attempts for the demonstration bank, so that a new user's first search finds a real
// list: a few dozen attempts of three more groups over several days, finished or interrupted
// by time or by the teacher, under the mark, pass/fail and rating schemes, with their recorded
// answers. Stored as a testing station stores them.

#include "core/systemfiles.h"

namespace db
{
class Database;
}

namespace demobank
{

// Adds the attempts to a bank that already holds the demonstration tests, their questions and
// the status texts; finds them by name and number.
void addReviewAttempts(db::Database& main, db::Database& answers);
// The same on a set of files just given the demonstration bank (fillDemoBank), through the
// engine's default workspace that it left set up; each file gets all the attempts or none.
void addReviewAttempts(const core::SystemFiles& files);

} // namespace demobank
