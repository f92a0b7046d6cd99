#include "platform/db/transaction.h"

#include "platform/db/engine.h"

#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace db
{

Transaction::Transaction(std::initializer_list<Database*> commitOrder)
{
    for (Database* d : commitOrder) {
        if (d)
            dbs_.push_back(d);
    }
    // By the files' own names: another computer reaches the same files through folders of other
    // names (its own mount points), and an order by whole paths could be the reverse there.
    const auto key = [](const Database* d) {
        return std::pair{QFileInfo(d->name()).fileName().toCaseFolded(), d->name()};
    };
    std::vector<Database*> lockOrder = dbs_;
    std::stable_sort(lockOrder.begin(), lockOrder.end(),
                     [&](const Database* a, const Database* b) { return key(a) < key(b); });
    std::vector<Database*> begun;
    try {
        for (Database* d : lockOrder) {
            d->beginTrans();
            begun.push_back(d);
        }
    } catch (...) {
        for (Database* d : begun) {
            if (d->inTransaction())
                d->rollback();
        }
        throw;
    }
    open_ = true;
}

Transaction::~Transaction()
{
    rollback();
}

Transaction::Transaction(Transaction&& other) noexcept
    : dbs_(std::move(other.dbs_)), committed_(other.committed_), open_(other.open_)
{
    other.dbs_.clear();
    other.open_ = false;
}

Transaction& Transaction::operator=(Transaction&& other) noexcept
{
    if (this != &other) {
        rollback();
        dbs_ = std::move(other.dbs_);
        committed_ = other.committed_;
        open_ = other.open_;
        other.dbs_.clear();
        other.open_ = false;
    }
    return *this;
}

void Transaction::commit()
{
    if (!open_)
        return;
    try {
        for (; committed_ < dbs_.size(); ++committed_)
            dbs_[committed_]->commitTrans();
    } catch (...) {
        rollback();
        throw;
    }
    open_ = false;
}

void Transaction::rollback()
{
    if (!open_)
        return;
    open_ = false;
    for (std::size_t i = committed_; i < dbs_.size(); ++i) {
        Database* d = dbs_[i];
        // A database closed meanwhile has taken its work back already.
        if (d->inTransaction())
            d->rollback();
    }
}

} // namespace db
