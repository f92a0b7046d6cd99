#pragma once

// The zip container of OpenDocument files: read the members Qt's ODF writer made, write the
// package again with members of our own. Only what those files need: stored and deflated members,
// no encryption, no archives beyond 4 GB.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace office::detail
{

struct ZipMember {
    QString name;
    QByteArray data;
    bool compress = true; // stored as it is when false (the mimetype, pictures already compressed)
};

// The members in archive order; nothing when the bytes are no archive this reader understands.
std::optional<std::vector<ZipMember>> readZip(const QByteArray& archive);

// The archive of the members in the given order; nothing when it would be too large for a zip
// archive without its 64-bit extension.
std::optional<QByteArray> writeZip(const std::vector<ZipMember>& members);

} // namespace office::detail
