#pragma once

// The engine's one transaction: every write that spans rows or files goes through it.

#include <initializer_list>
#include <vector>

namespace db
{

class Database;

// A transaction on one or several databases, rolled back on every database not yet committed
// when it ends (or when a step inside throws past it). Movable, not copyable.
//
// The databases are given in their commit order, and across files that order is the whole of
// what a kill can leave behind: a file's commit is atomic, two files' commits are not. The rule:
// commit first the file whose new rows nobody can see yet, last the file whose rows make them
// seen. When adding, the rows that are named (pictures in voprpici, answers in otveti) go first
// and the rows that name them (voprosi, oprosi in the main database) last; when deleting, the
// rows that name go first and the named rows after. A kill between two commits then leaves only
// rows that no question or attempt names; see sweepOrphanPictures for the pictures.
//
// The write locks are taken at the begin, on every file, in the order of the files' names
// (their last part, in any letter case, then the whole path) whatever the commit order, so that two programs taking the
// same files never each hold one and wait for the other. A database already inside a transaction is refused (3003), as
// a second beginTrans is, and what this one had begun is rolled back. A null database is skipped.
class Transaction
{
  public:
    explicit Transaction(std::initializer_list<Database*> commitOrder);
    explicit Transaction(Database& database) : Transaction({&database}) {}
    ~Transaction();
    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&& other) noexcept;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Commits each database in the commit order. When one commit fails, those before it stay
    // committed, it and those after it are rolled back, and the failure is raised.
    void commit();
    // Takes back the work on every database not yet committed.
    void rollback();
    bool active() const { return open_; }
    // How many of the databases have committed, in the commit order: after a failed commit, the
    // ones whose work stays.
    std::size_t committed() const { return committed_; }

  private:
    std::vector<Database*> dbs_; // in commit order
    std::size_t committed_ = 0;
    bool open_ = false;
};

} // namespace db
