// The PAP stand-in's own rules: the NBP name record and the allowed peers.

#include "rip/pap/PapPeers.h"
#include "rip/pap/PapSocket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each part of the record fills 33 bytes: a count byte, then room for 32 characters. The expected
// record is built by hand at offsets 0, 33 and 66 and compared as a whole, so the bytes after a
// short name must be zero as well.
TEST(PapLayerTest, TheNameRecordHoldsThreeCountedPartsOf32Characters) {
    std::array<uint8_t, pap::nbp_record_size> record{};
    ASSERT_TRUE(pap::make_nbp_record({"Qrx CID Download", "LaserWriter", "*"}, record));
    std::array<uint8_t, pap::nbp_record_size> expected{};
    // The hex escape is the count: 0x10 is the 16 characters of the object name, 0x0b the 11 of
    // the type. An escape swallows hex digits that follow it, so a name beginning with a digit or
    // A to F would need its literal split.
    const std::string object = "\x10Qrx CID Download";
    const std::string type = "\x0bLaserWriter";
    const std::string zone = "\x01*";
    std::copy(object.begin(), object.end(), expected.begin());
    std::copy(type.begin(), type.end(), expected.begin() + 33);
    std::copy(zone.begin(), zone.end(), expected.begin() + 66);
    EXPECT_EQ(record, expected);

    // 32 characters just fill a part; one more must be refused, not cut short.
    EXPECT_TRUE(pap::make_nbp_record({std::string(32, 'a'), "LaserWriter", "*"}, record));
    EXPECT_FALSE(pap::make_nbp_record({std::string(33, 'a'), "LaserWriter", "*"}, record));
}

TEST(PapLayerTest, OnlyTheLocalHostAndTheListedPeersMayConnect) {
    std::vector<std::wstring> rejected;
    const pap::PeerList list =
        pap::PeerList::parse(L"10.0.0.5, fe80::1;bogus  10.0.0.5\t::ffff:192.168.1.9", &rejected);
    EXPECT_TRUE(list.has_remote_peers());
    EXPECT_EQ(rejected, std::vector<std::wstring>{L"bogus"});

    const pap::PeerList none = pap::PeerList::parse(L"");
    EXPECT_FALSE(none.has_remote_peers());

    // listed is the answer expected of the list above, local_only that of the empty list.
    struct Case {
        const char* peer;
        bool listed;
        bool local_only;
    } const cases[] = {
        {"127.0.0.1", true, true},
        {"::1", true, true},
        {"0:0:0:0:0:0:0:1", true, true},
        {"::ffff:127.0.0.1", true, true},
        {"127.0.0.2", false, false},
        {"10.0.0.5", true, false},
        {"::ffff:10.0.0.5", true, false},
        {"10.0.0.6", false, false},
        {"FE80:0::1", true, false},
        {"192.168.1.9", true, false},
        {"", false, false},
        {"not an address", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.peer);
        EXPECT_EQ(list.allows(c.peer), c.listed);
        EXPECT_EQ(none.allows(c.peer), c.local_only);
    }
}

} // namespace
