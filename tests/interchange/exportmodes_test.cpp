// The exported pair carries the answer keys of a test away from the lab: its owner alone may read
// it, whatever the umask, while a file the user chose to write over keeps the rights it had.

#include "interchange/exporttest.h"
#include "interchange/externaldb.h"
#include "interchangefixture.h"
#include "platform/db/support/filemodes.h"

using namespace ictest;
using dbtest::modeOf;
using dbtest::UmaskScope;

namespace
{

class ExportModes : public DemoBank, public ::testing::WithParamInterface<mode_t>
{
};

TEST_P(ExportModes, TheNewPairIsForItsOwnerAlone)
{
    const QString p = path(QStringLiteral("algebra.mdb"));
    {
        const UmaskScope mask(GetParam());
        interchange::exportTest(files.main, files.pictures, demoTest, p);
    }
    EXPECT_EQ(modeOf(p), 0600);
    EXPECT_EQ(modeOf(interchange::companionPath(p)), 0600);
}

TEST_P(ExportModes, APairWrittenOverKeepsItsRights)
{
    const QString p = path(QStringLiteral("algebra.mdb"));
    interchange::exportTest(files.main, files.pictures, demoTest, p);
    ASSERT_TRUE(QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    {
        const UmaskScope mask(GetParam());
        interchange::exportTest(files.main, files.pictures, demoTest, p);
    }
    EXPECT_EQ(modeOf(p), 0640);
    EXPECT_EQ(modeOf(interchange::companionPath(p)), 0600);
}

INSTANTIATE_TEST_SUITE_P(Umask, ExportModes, ::testing::Values(mode_t(0), mode_t(022)),
                         [](const ::testing::TestParamInfo<mode_t>& i) {
                             return i.param == 0 ? std::string("umask0000") : std::string("umask0022");
                         });

} // namespace
