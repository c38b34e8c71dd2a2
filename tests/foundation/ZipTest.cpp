/*
 * Tests the ZIP layer from both ends: archives are built in memory, then read back by the library
 * or by the unzip program where it is installed. A member goes in whole, in pieces through a
 * writer, or deflated beforehand, and the last two must give identical archives. Closing the
 * archive has to come before its bytes are used, because the central directory is written then.
 * The fixture installs a fixed clock for the whole process, so time stamps can be predicted.
 * Further tests cover the file callbacks handed to minizip, the checksum, and plain zlib streams.
 */
#include "foundation/Zip.h"
#include "foundation/DeflatedMember.h"
#include "foundation/host/Clock.h"
#include "tests/foundation/TempDirTest.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <minizip/ioapi.h>
#include <string>
#include <unistd.h>

namespace {

namespace Z = Common::Compression;

// Local time is the UTC breakdown, so stamps do not depend on the zone.
class UtcClock : public Common::Host::Clock {
public:
    std::time_t now = 1767225600 + 3 * 3600 + 4 * 60 + 6;  // 2026-01-01 03:04:06
    void SleepMilliseconds(std::uint32_t) override {}
    std::uint64_t MonotonicMilliseconds() override { return 0; }
    std::time_t Now() override { return now; }
    // gmtime_r gives null for a time whose year does not fit, and that is passed on as false.
    bool LocalTime(std::time_t t, std::tm& out) override { return gmtime_r(&t, &out) != nullptr; }
    std::clock_t ProcessorTime() override { return 0; }
};

class Zip : public TempDirTest {
protected:
    void SetUp() override {
        // The clock goes in before the directory is made. If making the directory fails, TearDown
        // still runs and has a valid previous clock to put back.
        previous = Common::Host::InstallClock(&clock);
        TempDirTest::SetUp();
    }
    void TearDown() override {
        // The installed clock is a member of this fixture, so it must be taken out before the
        // fixture is destroyed, or the process would keep a dangling pointer.
        Common::Host::InstallClock(previous);
        TempDirTest::TearDown();
    }
    // Returns what the command prints, byte for byte, NULs included. A command that cannot be
    // started gives the same empty string as one that prints nothing.
    static std::string run(const std::string& command) {
        std::string out;
        std::FILE* p = popen(command.c_str(), "r");
        if (!p)
            return out;
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
        return out;
    }
    static bool haveUnzip() { return std::system("unzip -v >/dev/null 2>&1") == 0; }

    // Builds an archive of the given members in memory and writes it to path.
    std::string writeArchive(const char* const* names, const std::string* bodies, int count, const long* time) {
        // The handle writes into this object, so the object has to outlive it.
        Z::_ZipInMemoryFile file;
        void* zip = Z::ZipOpen(file);
        // A fatal ASSERT needs a function that returns void, so this helper that returns a path
        // can only use EXPECT.
        EXPECT_NE(zip, nullptr);
        for (int i = 0; i < count; ++i)
            Z::ZipWrite(zip, names[i], time, Z::_ZipDataStream(bodies[i].data(), static_cast<unsigned int>(bodies[i].size())));
        Z::ZipClose(zip);
        std::string path = dir + "/archive.zip";
        {
            // The scope ends the stream before the path is handed out, so the reader finds the
            // finished file.
            Common::OutputStreamToFile out(path.c_str(), false);
            out << file;
        }
        return path;
    }

    UtcClock clock;
    Common::Host::Clock* previous = nullptr;
};

TEST_F(Zip, MemoryArchiveReadsBackWithStandardUnzip) {
    if (!haveUnzip())
        GTEST_SKIP() << "unzip is not installed";
    const char* names[] = {"report.xml", "dir/Log.TXT"};
    const std::string bodies[] = {std::string(5000, 'x') + "<end/>", "line 1\nline 2\n"};
    // The listing shows 22:13 because the fixture's clock gives the UTC breakdown as local time;
    // with the real clock the hour would depend on the zone.
    const long stamp = 1700000000;  // 2023-11-14 22:13:20 UTC
    std::string path = writeArchive(names, bodies, 2, &stamp);

    // The -t option makes unzip unpack the members and compare their CRCs, so exit status 0 covers
    // the data and not just the directory.
    EXPECT_EQ(std::system(("unzip -tqq '" + path + "'").c_str()), 0);
    std::string listing = run("unzip -v '" + path + "'");
    EXPECT_NE(listing.find("report.xml"), std::string::npos) << listing;
    EXPECT_NE(listing.find("dir/Log.TXT"), std::string::npos) << listing;
    // The second member has just 14 bytes, yet it too must be deflated: small members are not
    // switched to the stored method.
    EXPECT_EQ(listing.find("Stored"), std::string::npos) << listing;
    EXPECT_NE(listing.find("Defl:N"), std::string::npos) << listing;
    EXPECT_NE(listing.find("22:13"), std::string::npos) << listing;
    EXPECT_NE(listing.find("2023"), std::string::npos) << listing;
    EXPECT_EQ(run("unzip -p '" + path + "' report.xml"), bodies[0]);
    EXPECT_EQ(run("unzip -p '" + path + "' dir/Log.TXT"), bodies[1]);
}

TEST_F(Zip, NullTimeStampsCurrentLocalTime) {
    if (!haveUnzip())
        GTEST_SKIP() << "unzip is not installed";
    const char* names[] = {"a"};
    const std::string bodies[] = {"abc"};
    // Without a time the stamp comes from the installed clock, fixed at 03:04 on the first day of
    // 2026.
    std::string path = writeArchive(names, bodies, 1, nullptr);
    std::string listing = run("unzip -v '" + path + "'");
    EXPECT_NE(listing.find("2026"), std::string::npos) << listing;
    EXPECT_NE(listing.find("03:04"), std::string::npos) << listing;
}

TEST_F(Zip, ReadMembersBackFromFile) {
    const char* names[] = {"one.txt", "Two.txt", "three.bin"};
    const std::string bodies[] = {"first", "second member", std::string("\0\1\2\3", 4)};
    const long stamp = 1700000000;
    std::string path = writeArchive(names, bodies, 3, &stamp);

    void* unzip = Z::UnZipOpen(path.c_str());
    ASSERT_NE(unzip, nullptr);
    Common::list<std::string> listed;
    // The old entry must be gone afterwards: the call replaces the list and does not append to it.
    listed.push_back("stale");
    // -100 is minizip's code for the end of the file list, so here it means that the walk went
    // through the whole archive.
    EXPECT_EQ(Z::UnZipListFiles(unzip, listed), -100);
    ASSERT_EQ(listed.size(), 3u);
    auto it = listed.begin();
    EXPECT_EQ(*it++, "one.txt");
    EXPECT_EQ(*it++, "Two.txt");
    EXPECT_EQ(*it++, "three.bin");

    unsigned long size = 99;
    EXPECT_TRUE(Z::UnZipTell(unzip, "Two.txt", &size));
    EXPECT_EQ(size, bodies[1].size());
    char buffer[64];
    // The filler shows how far a read went: 13 bytes of text arrive and byte 13 is still '#'.
    std::memset(buffer, '#', sizeof buffer);
    Z::UnZipRead(unzip, "Two.txt", Z::_ZipDataStream(buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer, size), bodies[1]);
    EXPECT_EQ(buffer[size], '#');

    // Read matches names exactly: another case or a missing name reads nothing.
    std::memset(buffer, '#', sizeof buffer);
    Z::UnZipRead(unzip, "two.txt", Z::_ZipDataStream(buffer, sizeof buffer));
    Z::UnZipRead(unzip, "missing", Z::_ZipDataStream(buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, '#'));

    // A buffer smaller than the member gets its capacity.
    Z::UnZipRead(unzip, "one.txt", Z::_ZipDataStream(buffer, 3));
    // Three bytes were allowed, so "first" is cut to "fir" and no terminator is added.
    EXPECT_EQ(std::string(buffer, 4), "fir#");
    Z::UnZipClose(unzip);

    // No archive: nothing read.
    Z::UnZipRead(nullptr, "one.txt", Z::_ZipDataStream(buffer, sizeof buffer));
    // A read of "first" would have put 't' at index 4.
    EXPECT_EQ(buffer[4], '#');
    EXPECT_EQ(Z::UnZipOpen((dir + "/none.zip").c_str()), nullptr);
    // Null handles are accepted by the close and write calls, so a caller may pass on the result
    // of a failed open.
    Z::UnZipClose(nullptr);
    Z::ZipWrite(nullptr, "x", nullptr, Z::_ZipDataStream("", 0u));
    Z::ZipClose(nullptr);
}

TEST_F(Zip, TellMatchesNamesOfTwoOrMoreCharactersWithoutRegardToCase) {
    const char* names[] = {"A", "b", "Report.XML"};
    const std::string bodies[] = {"1", "22", "report"};
    const long stamp = 1700000000;
    std::string path = writeArchive(names, bodies, 3, &stamp);
    void* unzip = Z::UnZipOpen(path.c_str());
    ASSERT_NE(unzip, nullptr);

    struct Case {
        const char* name;
        bool found;
        unsigned long size;
    };
    // One-character names are compared exactly, so "a" does not find "A"; from two characters on
    // case is ignored. Length counts as well: "report.xm" does not match the longer name.
    const Case cases[] = {
        {"A", true, 1},           {"a", false, 0},          {"b", true, 2},
        {"B", false, 0},          {"Report.XML", true, 6},  {"report.xml", true, 6},
        {"REPORT.xml", true, 6},  {"report.xm", false, 0},  {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The value is reset for each row, so a size left over from the row before cannot pass as
        // the answer.
        unsigned long size = 99;
        EXPECT_EQ(Z::UnZipTell(unzip, c.name, &size), c.found);
        if (c.found) {
            EXPECT_EQ(size, c.size);
        }
    }

    // Read still wants the exact name.
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    // The size lookup accepted this spelling, but the read leaves all eight bytes alone. A size
    // found by a loosely written name is no promise that a read by the same name delivers data.
    Z::UnZipRead(unzip, "report.xml", Z::_ZipDataStream(buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, '#'));
    Z::UnZipRead(unzip, "Report.XML", Z::_ZipDataStream(buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer, 6), "report");
    Z::UnZipClose(unzip);
}

// A name not in the archive is not found, and the size of the member that
// was current is not given out as its size.
TEST_F(Zip, TellOfAMissingNameGivesNoWrongSizeFromAnotherMember) {
    const char* names[] = {"one.txt", "Two.txt"};
    const std::string bodies[] = {"first", "second member"};
    std::string path = writeArchive(names, bodies, 2, nullptr);
    void* unzip = Z::UnZipOpen(path.c_str());
    ASSERT_NE(unzip, nullptr);
    unsigned long size = 0;
    // This lookup makes a 13-byte member current. The failed lookup that follows must leave 99 in
    // place and not put 13 there.
    ASSERT_TRUE(Z::UnZipTell(unzip, "Two.txt", &size));
    ASSERT_EQ(size, bodies[1].size());
    size = 99;
    EXPECT_FALSE(Z::UnZipTell(unzip, "missing", &size));
    EXPECT_EQ(size, 99u);
    Z::UnZipClose(unzip);
}

// With no archive there is no member: Tell must not answer found.
TEST(ZipWithoutArchive, TellDoesNotReportAMemberFound) {
    unsigned long size = 7;
    EXPECT_FALSE(Z::UnZipTell(nullptr, "one.txt", &size));
    EXPECT_EQ(size, 7u);
}

TEST_F(Zip, MemoryArchiveCopiesAndReadsInMemory) {
    Z::_ZipInMemoryFile file;
    void* zip = Z::ZipOpen(file);
    ASSERT_NE(zip, nullptr);
    // The numbers repeat after 10007 entries, which is 48932 bytes with their commas. That is more
    // than the 32768 bytes deflate can look back, so the repeats do not shrink the archive to
    // almost nothing.
    std::string big;
    for (int i = 0; i < 20000; ++i)
        big += std::to_string(i * 7919 % 10007) + ",";  // grows the buffer past many pages
    Z::ZipWrite(zip, "big.csv", nullptr, Z::_ZipDataStream(big.data(), static_cast<unsigned int>(big.size())));
    Z::ZipClose(zip);
    ASSERT_GT(file.length(), 4096u);

    // Copied after the close, so the copy includes the central directory and can be opened by
    // itself below.
    Z::_ZipInMemoryFile copy(file);
    std::string a, b;
    file.assign(a);
    copy.assign(b);
    EXPECT_EQ(a, b);
    // These four bytes are the signature of a local file header, with which an archive that has
    // members begins.
    EXPECT_EQ(a.compare(0, 4, "PK\x03\x04"), 0);

    void* unzip = Z::UnZipOpen(copy);
    ASSERT_NE(unzip, nullptr);
    unsigned long size = 0;
    ASSERT_TRUE(Z::UnZipTell(unzip, "big.csv", &size));
    ASSERT_EQ(size, big.size());
    // Sized from the lookup just above, so the read has room for the whole member.
    std::string back(size, '\0');
    Z::UnZipRead(unzip, "big.csv", Z::_ZipDataStream(&back[0], static_cast<unsigned int>(size)));
    EXPECT_EQ(back, big);
    Z::UnZipClose(unzip);

    Common::OutputStreamToBuffer out;
    // An archive object that was never opened has no bytes, and writing it out adds nothing to the
    // stream.
    Z::_ZipInMemoryFile empty;
    empty.Write(out);
    EXPECT_EQ(out.size(), 0u);
    file.Write(out);
    EXPECT_EQ(*out.buffer(), a);
}

TEST_F(Zip, MemberWrittenInPiecesReadsBackWholeWithItsSizeAndChecksum) {
    Z::_ZipInMemoryFile file;
    void* zip = Z::ZipOpen(file);
    ASSERT_NE(zip, nullptr);
    // Pieces of one byte, of many bytes and larger than the gathering
    // buffer, so every path of the writer is taken.
    std::string body;
    for (int i = 0; i < 30000; ++i)
        body += std::to_string(i * 7919 % 10007) + ",";
    const std::string large(200000, 'L');
    const long stamp = 1700000000;
    std::uint32_t length = 0;
    std::uint32_t checksum = 0;
    {
        // The scope ends the writer before the next member is started on the same handle.
        Z::ZipMemberWriter member(zip, "pieces.txt", &stamp);
        ASSERT_TRUE(member.isOpen());
        for (char c : std::string("head"))
            member.Accept(&c, 1);
        member << body << large << "tail";
        // Close finishes the member and tells whether it was written; length and checksum are
        // taken after it, while the writer still exists.
        ASSERT_TRUE(member.Close());
        length = member.length();
        checksum = member.checksum();
    }
    // A further member shows that the archive can go on after a piecewise one; it is read back
    // below.
    Z::ZipWrite(zip, "after", &stamp, Z::_ZipDataStream("x", 1));
    Z::ZipClose(zip);

    std::string whole = "head" + body + large + "tail";
    EXPECT_EQ(length, whole.size());
    // This is the Adler-32 sum of the uncompressed text, apart from the CRC that the ZIP format
    // stores. The exact read below covers the CRC.
    EXPECT_EQ(checksum, Z::GenerateChecksum(reinterpret_cast<unsigned char*>(&whole[0]),
                                            static_cast<unsigned int>(whole.size())));
    void* unzip = Z::UnZipOpen(file);
    ASSERT_NE(unzip, nullptr);
    std::string back(whole.size(), '\0');
    EXPECT_TRUE(Z::UnZipReadExact(unzip, "pieces.txt", Z::_ZipDataStream(&back[0], static_cast<unsigned int>(back.size()))));
    EXPECT_EQ(back, whole);
    char after = 0;
    EXPECT_TRUE(Z::UnZipReadExact(unzip, "after", Z::_ZipDataStream(&after, 1)));
    Z::UnZipClose(unzip);

    // Without an archive nothing is taken and the member is not written.
    Z::ZipMemberWriter none(nullptr, "none", &stamp);
    // Without an archive the length stays at 0 even after a write, so the length cannot suggest
    // that text was stored.
    EXPECT_FALSE(none.isOpen());
    none << "dropped";
    EXPECT_EQ(none.length(), 0u);
    EXPECT_FALSE(none.Close());
}

// Both reads fail a member that does not fill the buffer; only the exact
// one fails it on its CRC, which the full read leaves to the caller.
TEST_F(Zip, FullReadTakesAWholeMemberWhateverItsCrcAndFailsAShortOne) {
    Z::_ZipInMemoryFile file;
    void* zip = Z::ZipOpen(file);
    ASSERT_NE(zip, nullptr);
    const std::string body = "member bytes";
    const long stamp = 1700000000;
    ASSERT_TRUE(Z::ZipWrite(zip, "m.txt", &stamp, Z::_ZipDataStream(body.data(), static_cast<unsigned int>(body.size()))));
    Z::ZipClose(zip);
    std::string bytes;
    file.assign(bytes);
    // The CRC in the local header (offset 14) and in the directory entry (offset 16).
    const std::string::size_type central = bytes.rfind("PK\x01\x02");
    ASSERT_NE(central, std::string::npos);
    // Both copies are changed alike, so the headers still agree with each other and the archive
    // opens; what no longer matches is the CRC of the data. XOR with 0xFF changes the byte
    // whatever its value.
    bytes[14] = static_cast<char>(bytes[14] ^ 0xFF);
    bytes[central + 16] = static_cast<char>(bytes[central + 16] ^ 0xFF);
    const std::string path = write("crc.zip", bytes);
    void* unzip = Z::UnZipOpen(path.c_str());
    ASSERT_NE(unzip, nullptr);
    std::string back(body.size(), '\0');
    const Z::_ZipDataStream whole(&back[0], static_cast<unsigned int>(back.size()));
    EXPECT_TRUE(Z::UnZipReadFull(unzip, "m.txt", whole));
    EXPECT_EQ(back, body);
    EXPECT_FALSE(Z::UnZipReadExact(unzip, "m.txt", whole));
    // One byte more than the 12 in the member, so the buffer cannot be filled and the full read
    // must fail too.
    std::string longer(body.size() + 1, '\0');
    const Z::_ZipDataStream beyond(&longer[0], static_cast<unsigned int>(longer.size()));
    EXPECT_FALSE(Z::UnZipReadFull(unzip, "m.txt", beyond));
    EXPECT_FALSE(Z::UnZipReadFull(unzip, "missing", whole));
    Z::UnZipClose(unzip);
}

// A member deflated ahead, away from the archive, and added later makes the
// archive the member writer makes of the same text: the same bytes, with
// the same size, CRC and checksum, whatever pieces the text came in. The
// text is large enough that the memory archive grows past many pages.
TEST_F(Zip, MemberDeflatedAheadMakesTheSameArchiveAsOneWrittenInPlace) {
    std::string body;
    // The largest product, 399999 * 7919, is above the range of a 32-bit int, hence the long long
    // factor. The text comes to about 2.36 million bytes.
    for (int i = 0; i < 400000; ++i)
        body += std::to_string(i * 7919LL % 100003) + (i % 13 ? "," : "\n");
    const long stamp = 1700000000;
    // The sizes lie below, at and above 64 KiB and add up to 1253751 bytes. The text is longer
    // than that, so the series starts over, and min() trims the final piece to what is left.
    const std::size_t cuts[] = {1, 7, 4096, 65535, 65536, 70000, 1 << 20};

    // Builds the same three-member archive by either route and returns its bytes. It captures by
    // reference, so a later change of body is seen by the next call. The small members before and
    // after make the comparison cover the offsets that follow the middle one.
    auto build = [&](bool ahead, std::uint32_t& length, std::uint32_t& checksum) {
        Z::_ZipInMemoryFile file;
        void* zip = Z::ZipOpen(file);
        EXPECT_NE(zip, nullptr);
        Z::ZipWrite(zip, "first", &stamp, Z::_ZipDataStream("1", 1));
        auto feed = [&](Common::OutputStream& out) {
            std::size_t at = 0;
            for (std::size_t i = 0; at < body.size(); ++i) {
                const std::size_t n = std::min(cuts[i % (sizeof cuts / sizeof *cuts)], body.size() - at);
                out.Accept(body.data() + at, static_cast<unsigned int>(n));
                at += n;
            }
        };
        if (ahead) {
            // The text is compressed here without the archive; name and time stamp come in when
            // the finished member is added.
            Z::DeflatedMember member;
            feed(member);
            EXPECT_TRUE(Z::ZipWriteDeflated(zip, "body.txt", &stamp, member));
            length = static_cast<std::uint32_t>(member.length());
            checksum = member.checksum();
        } else {
            Z::ZipMemberWriter member(zip, "body.txt", &stamp);
            feed(member);
            EXPECT_TRUE(member.Close());
            length = member.length();
            checksum = member.checksum();
        }
        Z::ZipWrite(zip, "last", &stamp, Z::_ZipDataStream("2", 1));
        Z::ZipClose(zip);
        std::string bytes;
        file.assign(bytes);
        return bytes;
    };
    std::uint32_t aheadLength = 0, aheadSum = 0, inPlaceLength = 0, inPlaceSum = 0;
    const std::string ahead = build(true, aheadLength, aheadSum);
    const std::string inPlace = build(false, inPlaceLength, inPlaceSum);
    EXPECT_GT(ahead.size(), 1000000u);
    // The plain comparison keeps a mismatch from printing two strings of more than a million
    // bytes, as EXPECT_EQ would.
    EXPECT_TRUE(ahead == inPlace);
    EXPECT_EQ(aheadLength, body.size());
    EXPECT_EQ(aheadLength, inPlaceLength);
    EXPECT_EQ(aheadSum, inPlaceSum);
    // Text the deflater takes for binary is recorded as binary alike.
    const std::string text = body;
    // Every 97th byte becomes a value from 0 to 6, control codes that zlib counts as a sign of
    // binary data. That guess ends up in the directory entry, so both routes have to arrive at the
    // same one.
    for (std::size_t i = 0; i < body.size(); i += 97)
        body[i] = static_cast<char>(i % 7);
    EXPECT_TRUE(build(true, aheadLength, aheadSum) == build(false, inPlaceLength, inPlaceSum));
    // The text is put back because the read-back below uses body again.
    body = text;

    Z::_ZipInMemoryFile file;
    void* zip = Z::ZipOpen(file);
    Z::DeflatedMember member;
    member << body;
    ASSERT_TRUE(Z::ZipWriteDeflated(zip, "body.txt", &stamp, member));
    Z::ZipClose(zip);
    void* unzip = Z::UnZipOpen(file);
    ASSERT_NE(unzip, nullptr);
    std::string back(body.size(), '\0');
    EXPECT_TRUE(Z::UnZipReadExact(unzip, "body.txt", Z::_ZipDataStream(&back[0], static_cast<unsigned int>(back.size()))));
    EXPECT_TRUE(back == body);
    Z::UnZipClose(unzip);

    // Without an archive the member is not written.
    Z::DeflatedMember dropped;
    dropped << "text";
    EXPECT_FALSE(Z::ZipWriteDeflated(nullptr, "none", &stamp, dropped));
}

TEST(ZipMemoryFile, CallbacksFollowTheFileContract) {
    Z::_ZipInMemoryFile file;
    zlib_filefunc_def* f = static_cast<zlib_filefunc_def*>(file);
    // Both conversions must give the same table, since minizip keeps using the pointers and the
    // opaque value taken from it.
    ASSERT_EQ(f, static_cast<zlib_filefunc_def*>(file));  // built once
    EXPECT_EQ(f->zopen_file(f->opaque, "", ZLIB_FILEFUNC_MODE_READ), nullptr);  // nothing to read yet
    voidpf s = f->zopen_file(f->opaque, "", ZLIB_FILEFUNC_MODE_CREATE | ZLIB_FILEFUNC_MODE_WRITE);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(f->ztell_file(f->opaque, s), 0);

    unsigned char hundred[100];
    for (int i = 0; i < 100; ++i)
        hundred[i] = static_cast<unsigned char>(i);
    EXPECT_EQ(f->zwrite_file(f->opaque, s, hundred, 100), 100u);
    EXPECT_EQ(file.length(), 100u);

    unsigned char back[101];
    EXPECT_EQ(f->zseek_file(f->opaque, s, 0, ZLIB_FILEFUNC_SEEK_SET), 0);
    EXPECT_EQ(f->zread_file(f->opaque, s, back, 100), 100u);
    EXPECT_EQ(std::memcmp(back, hundred, 100), 0);
    EXPECT_EQ(f->zseek_file(f->opaque, s, 0, ZLIB_FILEFUNC_SEEK_SET), 0);
    // A request for 101 bytes with 100 present gives nothing and leaves the position at 0, so a
    // caller cannot count on a partial result.
    EXPECT_EQ(f->zread_file(f->opaque, s, back, 101), 0u);  // no short reads
    EXPECT_EQ(f->ztell_file(f->opaque, s), 0);

    // From the end the offset counts backwards: 100 - 10 = 90, where fseek would go to 110.
    EXPECT_EQ(f->zseek_file(f->opaque, s, 10, ZLIB_FILEFUNC_SEEK_END), 0);
    EXPECT_EQ(f->ztell_file(f->opaque, s), 90);
    EXPECT_EQ(f->zseek_file(f->opaque, s, 5, ZLIB_FILEFUNC_SEEK_CUR), 0);
    EXPECT_EQ(f->ztell_file(f->opaque, s), 95);
    // An unknown origin is reported as success but does not move the position, which stays at 95.
    EXPECT_EQ(f->zseek_file(f->opaque, s, 1, 77), 0);
    EXPECT_EQ(f->ztell_file(f->opaque, s), 95);
    // For a null stream seek and tell give -1, while read and write report 0 bytes.
    EXPECT_EQ(f->zseek_file(f->opaque, nullptr, 0, ZLIB_FILEFUNC_SEEK_SET), -1);
    EXPECT_EQ(f->ztell_file(f->opaque, nullptr), -1);
    EXPECT_EQ(f->zread_file(f->opaque, nullptr, back, 1), 0u);
    EXPECT_EQ(f->zwrite_file(f->opaque, nullptr, back, 1), 0u);

    // A write past the capacity grows the buffer and keeps the content.
    std::string more(9000, 'm');
    EXPECT_EQ(f->zwrite_file(f->opaque, s, more.data(), more.size()), more.size());
    // The write began at 95, so it replaced the last five of the 100 bytes before growing the
    // file: 95 + 9000, not 100 + 9000.
    EXPECT_EQ(file.length(), 95u + 9000u);
    EXPECT_EQ(std::memcmp(file.contents(), hundred, 95), 0);
    EXPECT_EQ(file.contents()[95], 'm');
    EXPECT_EQ(f->zerror_file(f->opaque, s), 0);
    EXPECT_EQ(f->zclose_file(f->opaque, s), 0);
    // Opening for reading later gives the same content.
    EXPECT_NE(f->zopen_file(f->opaque, "", ZLIB_FILEFUNC_MODE_READ), nullptr);
    // Opening for reading does not truncate, unlike opening with the create mode.
    EXPECT_EQ(file.length(), 9095u);
}

TEST_F(Zip, Adler32) {
    // Adler-32 starts from 1, so no data gives 1 for a null pointer and for a valid one.
    EXPECT_EQ(Z::GenerateChecksum(nullptr, 0), 1u);
    unsigned char none[1] = {0};
    EXPECT_EQ(Z::GenerateChecksum(none, 0), 1u);
    unsigned char wiki[] = "Wikipedia";
    // The low half is 1 plus the sum of the nine characters, 920 or 0x398; the high half adds up
    // the running sums, 4582 or 0x11E6.
    EXPECT_EQ(Z::GenerateChecksum(wiki, 9), 0x11E60398u);

    std::string path = dir + "/w.txt";
    {
        Common::OutputStreamToFile out(path.c_str(), false);
        out << "Wikipedia";
    }
    EXPECT_EQ(Z::GenerateChecksum(path.c_str()), 0x11E60398u);
    std::string big(200000, 'q');
    {
        // Opened without append, so the nine bytes from before are gone and the sum covers the new
        // text alone.
        Common::OutputStreamToFile out(path.c_str(), false);
        out << big;
    }
    EXPECT_EQ(Z::GenerateChecksum(path.c_str()),
              Z::GenerateChecksum(reinterpret_cast<unsigned char*>(&big[0]), static_cast<unsigned int>(big.size())));
    std::string empty = dir + "/empty";
    { Common::OutputStreamToFile out(empty.c_str(), false); }
    // An empty file gives 0 where an empty buffer gives 1. A missing file gives 0 as well, so the
    // result does not tell the two apart.
    EXPECT_EQ(Z::GenerateChecksum(empty.c_str()), 0u);
    EXPECT_EQ(Z::GenerateChecksum((dir + "/missing").c_str()), 0u);
}

// Collects every Accept call.
class Pieces : public Common::OutputStream {
public:
    void Accept(const char* data, const unsigned int& length) override {
        calls.push_back(length);
        all.append(data, length);
    }
    std::vector<unsigned int> calls;
    std::string all;
};

TEST(StreamCompression, RoundTripInPieces) {
    std::string input;
    unsigned int x = 12345;
    for (int i = 0; i < 300000; ++i) {  // poorly compressible, so several output pieces
        // Unsigned arithmetic wraps, so the sequence is well defined and the same in each run. The
        // top byte is used because the low bits of such a generator repeat after a short cycle.
        x = x * 1103515245u + 12345u;
        input += static_cast<char>(x >> 24);
    }
    Common::shared_ptr<Pieces> packed(new Pieces);
    ASSERT_TRUE(Z::deflate(Common::shared_ptr<Common::InputStream>(new Common::InputStreamFromBuffer(input)), packed));
    EXPECT_GT(packed->calls.size(), 1u);
    // About 300000 bytes that hardly compress need at least five pieces of up to 65536.
    for (unsigned int n : packed->calls)
        EXPECT_LE(n, 65536u);
    EXPECT_EQ(static_cast<unsigned char>(packed->all[0]), 0x78u);  // zlib header

    Common::shared_ptr<Pieces> unpacked(new Pieces);
    ASSERT_TRUE(Z::inflate(Common::shared_ptr<Common::InputStream>(new Common::InputStreamFromBuffer(packed->all)), unpacked));
    // Unlike deflate, inflate hands over its result in a single call, which lets it fail without
    // having written part of it.
    EXPECT_EQ(unpacked->calls.size(), 1u);
    EXPECT_EQ(unpacked->all, input);

    Common::shared_ptr<Pieces> emptyPacked(new Pieces);
    ASSERT_TRUE(Z::deflate(Common::shared_ptr<Common::InputStream>(new Common::InputStreamFromBuffer("")), emptyPacked));
    // Even empty input gives a complete zlib stream, with its header and checksum.
    EXPECT_FALSE(emptyPacked->all.empty());
}

TEST(StreamCompression, InflateFailuresWriteNothing) {
    Common::shared_ptr<Pieces> out(new Pieces);
    EXPECT_FALSE(Z::inflate(Common::shared_ptr<Common::InputStream>(new Common::InputStreamFromBuffer("not a zlib stream")), out));
    EXPECT_TRUE(out->calls.empty());

    // More than 8 MiB of output does not fit.
    Common::shared_ptr<Pieces> packed(new Pieces);
    ASSERT_TRUE(Z::deflate(Common::shared_ptr<Common::InputStream>(new Common::InputStreamFromBuffer(std::string(8388609, 'z'))), packed));
    // One byte above 8 * 1024 * 1024 = 8388608. The stream itself is valid; the size of its output
    // makes it fail, and no partial output is delivered.
    EXPECT_FALSE(Z::inflate(Common::shared_ptr<Common::InputStream>(new Common::InputStreamFromBuffer(packed->all)), out));
    EXPECT_TRUE(out->calls.empty());

    // Exactly 8 MiB does.
    Common::shared_ptr<Pieces> fits(new Pieces);
    ASSERT_TRUE(Z::deflate(Common::shared_ptr<Common::InputStream>(new Common::InputStreamFromBuffer(std::string(8388608, 'z'))), fits));
    EXPECT_TRUE(Z::inflate(Common::shared_ptr<Common::InputStream>(new Common::InputStreamFromBuffer(fits->all)), out));
    // The failed calls above left this sink empty, so the size is that of the one successful call.
    EXPECT_EQ(out->all.size(), 8388608u);

    // A truncated stream fails.
    Common::shared_ptr<Pieces> cut(new Pieces);
    // A zlib stream ends in a four-byte Adler-32 sum, so removing three bytes leaves the
    // compressed data whole but its check incomplete. A new sink is used because the other one
    // already holds 8 MiB.
    EXPECT_FALSE(Z::inflate(Common::shared_ptr<Common::InputStream>(new Common::InputStreamFromBuffer(fits->all.substr(0, fits->all.size() - 3))), cut));
    EXPECT_TRUE(cut->calls.empty());
}

} // namespace
