#pragma once

// Reading every row of a data control's record set for a bound control, leaving the set on the
// row it was on.

#include "platform/db/engine.h"

#include <QList>
#include <QStringList>

namespace ui::detail
{

// The values of the named fields (all fields when none are named) of every row, first to last.
QList<QList<db::Value>> readAllRows(db::Recordset& rs, const QStringList& fields = {},
                                    QList<QByteArray>* bookmarks = nullptr);

} // namespace ui::detail
