// Tests of the object file codec: byte helpers, the coordinate encodings and the record layout.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "codec.h"
#include "test_bytes.h"
#include "test_folder.h"

namespace {

using namespace ostrel;

TEST(Codec, HutRecordIsByteExact) {
    std::string record;
    PutObjectRecord(record, "hut", -9.5, 160.0, 270);
    EXPECT_EQ(Hex(record),
              "03 00 68 75 74 CD CD 98 BF 04 E4 EF FF CD CD 1C 47 72 1C C7 71 CD CD "
              "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 C0");

    // Read back in the readers' order.
    ByteReader in(record);
    int length = Get2(in);
    ASSERT_EQ(length, 3);
    std::string name;
    for (int i = 0; i < length; ++i) name += static_cast<char>(in.get());
    EXPECT_EQ(name, "hut");
    Get2(in);
    double lat = GetLat(in);
    Get2(in);
    double lon = GetLon(in);
    Get2(in);
    GetLon(in);
    GetLon32(in);
    GetLon32(in);
    double heading = GetLon32(in);
    EXPECT_TRUE(in.at_end());
    // The negative-latitude rule subtracts the fraction: -9.500004, not -9.4999977.
    EXPECT_NEAR(lat, -9.500004, 5e-7);
    EXPECT_LT(lat, -9.5);
    EXPECT_NEAR(lon, 160.00000004, 5e-9);
    EXPECT_GT(lon, 160.0);
    EXPECT_EQ(heading, -90.0);
}

TEST(Codec, StoredCoordinates) {
    struct Case {
        const char* what;
        double degrees;
        bool latitude;
        uint32_t main;
        int fraction;
        double readBack, tolerance;
    };
    const Case cases[] = {
        {"latitude 9.5", 9.5, true, 0x00101BFC, 0x4068, 9.4999999999, 1e-10},
        {"latitude -9.5", -9.5, true, 0xFFEFE404, 0xBF98, -9.500004, 5e-7},
        {"latitude 0", 0.0, true, 0, 0, 0.0, 0},
        {"longitude -157.9", -157.9, false, 0x8FB72EA6, 0x9D95, -157.90000006, 1e-8},
        {"longitude 160", 160.0, false, 0x71C71C72, 0x471C, 160.00000004, 1e-8},
        {"longitude 0", 0.0, false, 0, 0x8000, 0.0, 5e-8},  // half a unit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int main = c.latitude ? LAT_MAIN48(c.degrees) : LON_MAIN48(c.degrees);
        int fraction = c.latitude ? LAT_FRAC48(c.degrees) : LON_FRAC48(c.degrees);
        EXPECT_EQ(static_cast<uint32_t>(main), c.main);
        EXPECT_EQ(fraction, c.fraction);
        double back = c.latitude ? GetLat48(main, fraction) : GetLon48(main, fraction);
        EXPECT_NEAR(back, c.readBack, c.tolerance);
        // The same through the stream readers.
        std::string bytes;
        Put2(bytes, fraction);
        Put4(bytes, main);
        ByteReader in(bytes);
        EXPECT_EQ(c.latitude ? GetLat(in) : GetLon(in), back);
    }
}

// The stored fraction is the fractional part of v in 1/65536 units, also for longitudes whose
// main part exceeds 2^31 (v - S(main) is then about 2^32 plus that fraction).
TEST(Codec, LongitudeFractionIsExact) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> lon(-180.0, 180.0);
    for (int i = 0; i < 200000; ++i) {
        double x = lon(rng);
        double shifted = x < 0 ? x + 360 : x;
        double v = static_cast<double>(static_cast<long double>(shifted) *
                                       static_cast<long double>(46603.37777777778) * 256 + 0.5L);
        int want = static_cast<int>(std::floor((v - std::floor(v)) * 65536));
        ASSERT_EQ(LON_FRAC48(x), want) << std::hexfloat << x;
        ASSERT_EQ(static_cast<uint32_t>(LON_MAIN48(x)), static_cast<uint32_t>(static_cast<uint64_t>(std::floor(v))));
    }
}

TEST(Codec, AnglesAndHeadings) {
    EXPECT_EQ(static_cast<uint32_t>(LON_MAIN48(90)), 0x40000000u);
    EXPECT_EQ(Lon32(LON_MAIN48(90)), 90.0);
    EXPECT_EQ(static_cast<uint32_t>(LON_MAIN48(-90)), 0xC0000000u);
    EXPECT_EQ(static_cast<uint32_t>(LON_MAIN48(270)), 0xC0000000u);
    EXPECT_EQ(Lon32(static_cast<int>(0xC0000000u)), -90.0);
    EXPECT_EQ(Lon32(INT_MIN), -180.0);
    // A longitude stored from 203 degrees reads back as about -157.
    EXPECT_NEAR(GetLon48(LON_MAIN48(203), LON_FRAC48(203)), -157.0, 1e-6);
    // A full turn wraps to 0 in the stored 32 bits.
    EXPECT_EQ(LON_MAIN48(360), 0);
}

TEST(Codec, MetreFactors) {
    EXPECT_NEAR(EtoM(-9.5), 109792.765, 5e-4);
    EXPECT_NEAR(EtoM(-9.5) * MtoE(-9.5), 1.0, 1e-15);
    EXPECT_EQ(EtoM(0), 40075000.0 / 360);
    EXPECT_EQ(NtoM(), 111130.55555555556);
    EXPECT_EQ(MtoN(), 8.998425275576774e-06);
}

TEST(Codec, HemisphereDegreesMinutes) {
    EXPECT_EQ(GetNS(0.0), 'N');
    EXPECT_EQ(GetEW(0.0), 'E');
    EXPECT_EQ(GetNS(-9.5), 'S');
    EXPECT_EQ(GetEW(-0.1), 'W');
    EXPECT_EQ(GetDeg(-9.5), 9);
    EXPECT_EQ(GetMin(-9.5), 30.0);
    EXPECT_EQ(GetDeg(51.99), 51);
    EXPECT_NEAR(GetMin(51.99), 59.4, 1e-9);
    EXPECT_GE(GetMin(-0.25), 0.0);
    // Out of range values do not overflow.
    EXPECT_EQ(GetDeg(std::nan("")), 0);
    EXPECT_EQ(GetDeg(-2147483648.0), INT_MIN);
    EXPECT_EQ(GetDeg(1e300), 0);
}

TEST(Codec, TruncationKeepsLow32Bits) {
    EXPECT_EQ(Trunc32(-10.25), -10);
    EXPECT_EQ(Trunc32(10.99), 10);
    EXPECT_EQ(Trunc32(4294967296.0 + 5.5), 5);
    EXPECT_EQ(Trunc32(3000000000.0), static_cast<int32_t>(3000000000u - 4294967296u));
    EXPECT_EQ(Trunc32(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(Trunc32(-1e19), 0);
    EXPECT_EQ(Trunc32(std::nan("")), 0);
    // Latitude -10.25 units: main -10, fraction 0xC000 (two's complement of -0.25 x 65536).
    double lat = -10.25 / (3600 * 30.869598);
    EXPECT_EQ(LAT_MAIN48(lat), -10);
    EXPECT_EQ(LAT_FRAC48(lat), 0xC000);
    // Huge and non-finite inputs give defined results.
    EXPECT_EQ(LAT_MAIN48(1e300), 0);
    EXPECT_EQ(LON_MAIN48(std::nan("")), 0);
    EXPECT_EQ(LON_FRAC48(-1e300), 0);
}

TEST(Codec, ByteHelpers) {
    std::string bytes;
    Put2(bytes, 0x1234);
    Put2(bytes, -1);
    Put2(bytes, 0x7FFF1234);  // only the low 16 bits
    Put4(bytes, INT_MIN);
    Put4(bytes, -2);
    EXPECT_EQ(Hex(bytes), "34 12 FF FF 34 12 00 00 00 80 FE FF FF FF");
    ByteReader in(bytes);
    EXPECT_EQ(Get2(in), 0x1234);
    EXPECT_EQ(Get2(in), 0xFFFF);
    EXPECT_EQ(Get2(in), 0x1234);
    EXPECT_EQ(Get4(in), INT_MIN);
    EXPECT_EQ(Get4(in), -2);
    // At the end every byte reads as -1.
    EXPECT_EQ(Get2(in), -257);
    EXPECT_EQ(Get4(in), -1 - 256 - 65536 - 16777216);
    // One byte left: the second reads as -1.
    std::string single("\x05", 1);
    ByteReader one(single);
    EXPECT_EQ(Get2(one), 5 - 256);
}

TEST(Codec, FileStreamsMatchMemory) {
    TestFolder dir;
    std::string record;
    PutObjectRecord(record, "hut", -9.5, 160.0, 270);
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    Put2(f, 3);
    std::fwrite("hut\xCD\xCD", 1, 5, f);
    Put2(f, LAT_FRAC48(-9.5));
    Put4(f, LAT_MAIN48(-9.5));
    std::fwrite("\xCD\xCD", 1, 2, f);
    Put2(f, LON_FRAC48(160));
    Put4(f, LON_MAIN48(160));
    std::fwrite("\xCD\xCD", 1, 2, f);
    Put2(f, 0);
    Put4(f, 0);
    Put4(f, 0);
    Put4(f, 0);
    Put4(f, LON_MAIN48(270));
    std::rewind(f);
    std::string back;
    for (int c; (c = std::fgetc(f)) != EOF;) back += static_cast<char>(c);
    EXPECT_EQ(Hex(back), Hex(record));

    std::rewind(f);
    EXPECT_EQ(Get2(f), 3);
    std::fseek(f, 7, SEEK_SET);
    EXPECT_NEAR(GetLat(f), -9.500004, 5e-7);
    Get2(f);
    EXPECT_NEAR(GetLon(f), 160.00000004, 5e-9);
    std::fseek(f, 37, SEEK_SET);
    EXPECT_EQ(GetLon32(f), -90.0);
    EXPECT_EQ(Get2(f), -257);
    EXPECT_EQ(Get4(f), -16843009);
    std::fclose(f);
}

TEST(Codec, ObjectFileLayout) {
    std::string record;
    PutObjectRecord(record, "hut", -9.5, 160.0, 270);
    std::string file = ObjectFileBytes("f7e71c.gob", record);
    ASSERT_EQ(file.size(), 64u + 41u);
    EXPECT_EQ(Hex(file.substr(0, 24)), "42 53 47 49 41 42 33 00 64 00 00 00 01 00 00 00 69 00 00 00 00 0A 00 00");
    EXPECT_EQ(Hex(file.substr(24, 12)), "40 00 00 00 29 00 00 00 29 00 00 00");
    EXPECT_EQ(file.substr(36, 20), std::string("f7e71c.gob\0\0\0\0\0\0\0\0\0\0", 20));
    EXPECT_EQ(file.substr(56, 8), std::string(8, '\0'));
    EXPECT_EQ(file.substr(64), record);

    ListHeader h = DecodeHeader(file);
    EXPECT_EQ(h.constant100, 100u);
    EXPECT_EQ(h.entryCount, 1u);
    EXPECT_EQ(h.dataEnd, 105u);
    EXPECT_EQ(h.constant2560, 2560u);
    DirEntry e = DecodeEntry(file, 24);
    EXPECT_EQ(e.name(), "f7e71c.gob");
    std::string again;
    EncodeHeader(again, h);
    EncodeEntry(again, e);
    EXPECT_EQ(again, file.substr(0, 56));

    // Past the end, fields read as zero; a full 20-byte name has no terminator.
    EXPECT_EQ(LoadLE32("\x01\x02", 0), 0x0201u);
    EXPECT_EQ(LoadLE32("\x01\x02", UINT64_MAX - 1), 0u);
    EXPECT_EQ(DecodeEntry(file, UINT64_MAX - 20).name(), "");
    DirEntry cut = DecodeEntry(file.substr(0, 40), 24);
    EXPECT_EQ(cut.name(), "f7e7");
    std::string longName(20, 'x');
    EXPECT_EQ(DecodeEntry(ObjectFileBytes(longName + "yz", ""), 24).name(), longName);
}

TEST(Codec, RecordNamesAreCutAt255) {
    std::string record;
    PutObjectRecord(record, std::string(300, 'a'), 0, 0, 0);
    EXPECT_EQ(static_cast<unsigned char>(record[0]), 255);
    EXPECT_EQ(record[1], 0);
    EXPECT_EQ(record.size(), 38u + 255u);
}

}  // namespace
