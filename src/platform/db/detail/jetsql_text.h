#pragma once

// Text comparison in the Russian sort order: letter case ignored (Cyrillic and Latin), Ё after Е
// and before Ж, Latin before Cyrillic. Works on UTF-8 as SQLite hands it over.

namespace db::jetsql::text
{

// <0, 0 or >0, as a collation returns. Texts that differ only in letter case are equal.
int compare(const char* a, int an, const char* b, int bn);

// Jet's LIKE: * any run, ? one character, # one digit, [abc], [!abc], [a-z]; case ignored.
bool like(const char* s, int sn, const char* pattern, int pn);

} // namespace db::jetsql::text
