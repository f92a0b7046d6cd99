#pragma once

// The zip container of OpenDocument files, on libzip: read the members Qt's ODF writer made, write
// the package again with members of our own.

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

// The members in archive order; nothing when the bytes are no archive or a member cannot be read.
std::optional<std::vector<ZipMember>> readZip(const QByteArray& archive);

// The archive of the members in the given order; nothing when libzip could not make it.
std::optional<QByteArray> writeZip(const std::vector<ZipMember>& members);

} // namespace office::detail
