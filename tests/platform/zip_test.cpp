// The package code under the word-processor copies: what it writes reads back as it was, and a
// damaged package is refused rather than read as fewer or wrong members.

#include "platform/office/detail/zip.h"

#include <gtest/gtest.h>

using office::detail::readZip;
using office::detail::writeZip;
using office::detail::ZipMember;

namespace
{

// The members cover both ways of keeping data, stored (false) and compressed (true), as well as a
// name with a folder, non-ASCII bytes and a compressed member without data. Their order matters,
// since the round trip compares by index.
std::vector<ZipMember> sampleMembers()
{
    QByteArray picture(4096, '\0');
    // Gives varied bytes instead of a run of one value: i = 1 gives 7919 >> 3 = 989, of which the
    // low byte 0xDD is kept. The largest product, 4095 * 7919, still fits a 32-bit int.
    for (int i = 0; i < picture.size(); ++i)
        picture[i] = char((i * 7919) >> 3);
    return {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text", false},
            {QStringLiteral("content.xml"), QByteArray(2000, 'x') + "<текст/>", true},
            {QStringLiteral("Pictures/picture1.jpg"), picture, false},
            {QStringLiteral("empty.xml"), QByteArray(), true}};
}

TEST(Zip, WhatIsWrittenReadsBackInOrderWithItsBytesAndHowItIsKept)
{
    const auto members = sampleMembers();
    const auto archive = writeZip(members);
    ASSERT_TRUE(archive.has_value());
    const auto back = readZip(*archive);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->size(), members.size());
    for (size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ((*back)[i].name, members[i].name);
        EXPECT_TRUE((*back)[i].data == members[i].data) << members[i].name.toStdString();
        EXPECT_EQ((*back)[i].compress, members[i].compress) << members[i].name.toStdString();
    }
}

// The function gets its own copy of the archive and returns the damaged one. Lambdas given here
// must not capture, or they no longer convert to this plain pointer.
struct DamageCase {
    const char* name;
    QByteArray (*damage)(QByteArray);
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name instead of the raw
// bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os)
{
    *os << c.name;
}

class ZipDamage : public testing::TestWithParam<DamageCase>
{
};

TEST_P(ZipDamage, IsRefused)
{
    const auto archive = writeZip(sampleMembers());
    ASSERT_TRUE(archive.has_value());
    EXPECT_FALSE(readZip(GetParam().damage(*archive)).has_value());
}

INSTANTIATE_TEST_SUITE_P(Cases, ZipDamage,
                         testing::Values(DamageCase{"Empty", [](QByteArray) { return QByteArray(); }},
                                         DamageCase{"NoArchive",
                                                    [](QByteArray) { return QByteArray("<office:document/>"); }},
                                         DamageCase{"CutShort", [](QByteArray z) { return z.left(z.size() / 2); }},
                                         // A changed byte inside the stored picture: its checksum no longer matches.
                                         DamageCase{"ChangedMemberBytes",
                                                    [](QByteArray z) {
                                                        // The first occurrence of the name is in the
                                                        // member's own header, ahead of its data. The name
                                                        // is 21 bytes long, so the position lies about 100
                                                        // bytes past it, well inside the 4096 stored bytes.
                                                        const qsizetype at =
                                                            z.indexOf("Pictures/picture1.jpg") + 21 + 100;
                                                        // XOR with a nonzero mask changes the byte whatever
                                                        // its value was.
                                                        z[at] = char(z[at] ^ 0x55);
                                                        return z;
                                                    }}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
