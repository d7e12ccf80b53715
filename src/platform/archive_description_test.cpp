// Descriptions from archives made by the real archivers, and hostile files
// that must give no description, end within the reader's limits by the
// reader's own refusal, and write no file.
#include "platform/archive_description.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/archive_test_files.h"
#include "test_support.h"

namespace heraldo {
namespace {

using test::archiver;
using test::runArchiver;
using test::storedZip;

// The CR LF line ends and the bytes above ASCII make the comparisons fail if reading converts line
// ends or the character set.
const std::string kDiz = "Heraldo test archive v1.0\r\n\xDB\xDB fine tools \xDB\xDB\r\n";

// A directory with FILE_ID.DIZ (named `dizName`), an extra file and nothing
// else, for an archiver to pack.
void fillSource(const test::TempDir& dir, const std::string& dizName = "FILE_ID.DIZ") {
  // The sources lie in a subdirectory and the archives are written beside it, so packing "." does
  // not take in the archive being made.
  test::writeFile(dir / ("src/" + dizName), kDiz);
  test::writeFile(dir / "src/PROGRAM.EXE", std::string(3000, 'M'));
}

// Joins outcome and reason in one string, so that a single comparison checks both and a failing
// test prints the reason.
std::string outcomeText(const ArchiveDescription& d) {
  switch (d.outcome) {
    case DescriptionOutcome::Found:
      return "found";
    case DescriptionOutcome::NoDescription:
      return "no description";
    case DescriptionOutcome::Failed:
      return "failed: " + d.why;
  }
  return "?";
}

TEST(ReadArchiveDescription, ZipMadeByZip) {
  const auto zip = archiver({"zip"});
  if (!zip) GTEST_SKIP() << "zip is not installed (Debian package zip)";
  // Covers the usual name, its lower-case form and the alternative name. Each round has a new
  // directory, because zip adds to an archive that already exists and an earlier name would still
  // be found.
  for (const std::string name : {"FILE_ID.DIZ", "file_id.diz", "DESC.SDI"}) {
    test::TempDir dir;
    fillSource(dir, name);
    ASSERT_TRUE(runArchiver(*zip, {"-q", "-9", dir / "up.zip", name, "PROGRAM.EXE"}, dir / "src"));
    const ArchiveDescription got = readArchiveDescription(dir / "up.zip");
    EXPECT_EQ(outcomeText(got), "found") << name;
    EXPECT_EQ(got.text, kDiz) << name;
  }
}

TEST(ReadArchiveDescription, SevenZipMadeBy7z) {
  const auto sevenZip = archiver({"7zz", "7z", "7za"});
  if (!sevenZip) GTEST_SKIP() << "7-Zip is not installed (Debian package 7zip)";
  test::TempDir dir;
  fillSource(dir);
  ASSERT_TRUE(runArchiver(*sevenZip, {"a", "-bd", "-bso0", dir / "up.7z", "PROGRAM.EXE", "FILE_ID.DIZ"},
                          dir / "src"));
  const ArchiveDescription got = readArchiveDescription(dir / "up.7z");
  EXPECT_EQ(outcomeText(got), "found");
  EXPECT_EQ(got.text, kDiz);
}

// Packing "." stores the members as "./FILE_ID.DIZ". That prefix has to be accepted, while the
// "../" and "DIR/" names further down are not.
TEST(ReadArchiveDescription, CompressedTarWithDotSlashNames) {
  const auto tar = archiver({"tar"});
  if (!tar) GTEST_SKIP() << "tar is not installed (Debian package tar)";
  test::TempDir dir;
  fillSource(dir);
  ASSERT_TRUE(runArchiver(*tar, {"czf", dir / "up.tgz", "."}, dir / "src"));
  const ArchiveDescription got = readArchiveDescription(dir / "up.tgz");
  EXPECT_EQ(outcomeText(got), "found");
  EXPECT_EQ(got.text, kDiz);
}

// Needs no archiver, so this format is tested on every machine.
TEST(ReadArchiveDescription, LhaBuiltByHand) {
  test::TempDir dir;
  test::writeFile(dir / "up.lzh", test::storedLha({{"PROGRAM.EXE", "MZ"}, {"FILE_ID.DIZ", kDiz}}, 1));
  const ArchiveDescription got = readArchiveDescription(dir / "up.lzh");
  EXPECT_EQ(outcomeText(got), "found");
  EXPECT_EQ(got.text, kDiz);
}

// A format that is not recognised counts as no archive, so the outcome is NoDescription and not
// Failed.
TEST(ReadArchiveDescription, ArjIsNoFormatTheLibraryReads) {
  const auto arj = archiver({"arj"});
  if (!arj) GTEST_SKIP() << "arj is not installed (Debian package arj)";
  test::TempDir dir;
  fillSource(dir);
  ASSERT_TRUE(runArchiver(*arj, {"a", "-y", dir / "up.arj", "FILE_ID.DIZ"}, dir / "src"));
  EXPECT_EQ(outcomeText(readArchiveDescription(dir / "up.arj")), "no description");
}

// The reader's answer for `path`, or nothing when it did not come within
// five seconds (the reader then hangs on it).
std::optional<std::string> outcomeWithin5s(const std::string& path) {
  return test::answerWithin(5, [&] { return outcomeText(readArchiveDescription(path)); });
}

TEST(ReadArchiveDescription, WhatIsNoRegularFileIsNoArchiveAndNeverWaitedOn) {
  test::TempDir dir;
  // Opening a FIFO for reading normally blocks until a writer comes, and none ever does here.
  ASSERT_EQ(::mkfifo((dir / "fifo.zip").c_str(), 0644), 0);
  test::makeDirs(dir / "dir.zip");
  // The link's target holds a proper description, so following the link would show up as "found".
  test::writeFile(dir / "real.zip", storedZip({{"FILE_ID.DIZ", "x"}}));
  ASSERT_EQ(::symlink((dir / "real.zip").c_str(), (dir / "link.zip").c_str()), 0);
  const struct {
    const char* name;
    std::string outcome;
  } cases[] = {
      {"fifo.zip", "no description"},
      {"dir.zip", "no description"},
      {"link.zip", "failed: the file is a symbolic link, which is not followed"},
      {"missing.zip", "failed: the file cannot be opened (No such file or directory)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(outcomeWithin5s(dir / c.name), c.outcome) << c.name;
  }
  // A device that can be read without end: it has to be refused by its kind, before any reading.
  EXPECT_EQ(outcomeWithin5s("/dev/zero"), "no description");
}

// A ZIP whose FILE_ID.DIZ is deflated from `gib` GiB of zeros (about 1 MiB
// packed per GiB) while its headers claim 100 bytes: made with python3's
// zlib, each MiB of zeros compressed alike after a full flush.
const char* kZipBombScript = R"(
import struct, sys, zlib
path, gib = sys.argv[1], int(sys.argv[2])
c = zlib.compressobj(9, zlib.DEFLATED, -15)
mib = bytes(1 << 20)
piece = c.compress(mib) + c.flush(zlib.Z_FULL_FLUSH)
assert piece == c.compress(mib) + c.flush(zlib.Z_FULL_FLUSH)
data = piece * (1024 * gib) + c.flush()
name = b"FILE_ID.DIZ"
def fields():
    return struct.pack("<HHHHHIIIHH", 20, 0, 8, 0, 0x5A21, 0, len(data), 100, len(name), 0)
local = struct.pack("<I", 0x04034b50) + fields() + name
central = struct.pack("<IH", 0x02014b50, 20) + fields() + struct.pack("<HHHII", 0, 0, 0, 0, 0) + name
end = struct.pack("<IHHHHIIH", 0x06054b50, 0, 0, 1, 1, len(central), len(local) + len(data), 0)
open(path, "wb").write(local + data + central + end)
)";

TEST(ReadArchiveDescription, HostileArchivesGiveNoDescriptionAndWriteNothing) {
  test::TempDir dir;
  const std::string zipFile = storedZip({{"PROGRAM.EXE", std::string(4000, 'M')}, {"FILE_ID.DIZ", kDiz}});
  struct Case {
    std::string name;
    std::string expected;  // the outcome, or "" for any but "found"
  };
  // The first two rows leave the outcome open and only demand that nothing is found and that no
  // limit was needed to stop the reader. The climbing and subdirectory names are refused as
  // descriptions although their content is good.
  std::vector<Case> cases = {
      {"truncated.zip", ""},
      {"lookalike.zip", ""},
      {"empty.zip", "no description"},
      {"climbing.zip", "no description"},
      {"subdir.zip", "no description"},
      {"claims-huge.zip", "failed: the description is longer than 64 KiB"},
  };
  // Two local headers of at least 41 bytes with their names, 4000 bytes of program and 45 of
  // description put the central directory at offset 4127 or later, so a cut at 4100 loses it and
  // part of the description.
  test::writeFile(dir / "truncated.zip", zipFile.substr(0, 4000 + 100));
  test::writeFile(dir / "lookalike.zip", std::string("PK\3\4", 4) + "this is only text\r\n");
  test::writeFile(dir / "empty.zip", "");
  test::writeFile(dir / "climbing.zip", storedZip({{"../FILE_ID.DIZ", kDiz}}));
  test::writeFile(dir / "subdir.zip", storedZip({{"DIR/FILE_ID.DIZ", kDiz}}));
  // The member really has 45 bytes; the size its header claims is enough to have it refused.
  test::writeFile(dir / "claims-huge.zip", storedZip({{"FILE_ID.DIZ", kDiz, 4000000000u}}));

  if (const auto python = archiver({"python3"})) {
    // Four GiB of zeros, about 4 MiB packed, behind headers that claim 100 bytes. The claim is far
    // below the cap, so only counting the bytes actually unpacked can stop this one.
    ASSERT_TRUE(runArchiver(*python, {"-c", kZipBombScript, dir / "bomb.zip", "4"}, dir.path()));
    // A case joins the list only after its file was made, so a missing tool does not lead to
    // misleading results for files that are not there.
    cases.push_back({"bomb.zip", "failed: the description is longer than 64 KiB"});
  } else {
    // Unlike the archiver tests above, a missing tool here is a failure and not a skip, but the
    // remaining cases still run.
    ADD_FAILURE() << "python3 is not installed (Debian package python3): no ZIP bomb tried";
  }
  if (const auto zip = archiver({"zip"})) {
    test::makeDirs(dir / "src");
    // 100 MB of zeros, a sparse file that zip packs to about 100 KB.
    test::writeFile(dir / "src/FILE_ID.DIZ", "");
    // In contrast to the bomb, this is an ordinary archive made by zip, and its member is simply
    // far too long: 104857600 bytes against a cap of 65536.
    ASSERT_EQ(::truncate((dir / "src/FILE_ID.DIZ").c_str(), 100 << 20), 0);
    ASSERT_TRUE(runArchiver(*zip, {"-q", dir / "huge.zip", "FILE_ID.DIZ"}, dir / "src"));
    test::writeFile(dir / "src/FILE_ID.DIZ", kDiz);
    ASSERT_TRUE(runArchiver(*zip, {"-q", "-P", "secret", dir / "encrypted.zip", "FILE_ID.DIZ"},
                            dir / "src"));
    ::unlink((dir / "src/FILE_ID.DIZ").c_str());
    // The old file had to be removed first, since symlink does not replace an existing name.
    ASSERT_EQ(::symlink("/etc/passwd", (dir / "src/FILE_ID.DIZ").c_str()), 0);
    // With --symlinks zip stores the link itself and not the file it points to. An entry that is
    // no regular file must not count as a description, even under the right name.
    ASSERT_TRUE(runArchiver(*zip, {"-q", "--symlinks", dir / "symlink.zip", "FILE_ID.DIZ"},
                            dir / "src"));
    // FILE_ID.DIZ is now a link to /etc/passwd. It has to be gone before the 7-Zip part writes
    // that name again, or the write would go through the link.
    std::filesystem::remove_all(dir / "src");
    cases.push_back({"huge.zip", "failed: the description is longer than 64 KiB"});
    cases.push_back({"encrypted.zip", "failed: the description is encrypted"});
    cases.push_back({"symlink.zip", "no description"});
  } else {
    ADD_FAILURE() << "zip is not installed (Debian package zip): hostile ZIPs not tried";
  }
  if (const auto sevenZip = archiver({"7zz", "7z", "7za"})) {
    test::writeFile(dir / "src/FILE_ID.DIZ", kDiz);
    ASSERT_TRUE(runArchiver(*sevenZip, {"a", "-bd", "-bso0", "-psecret", dir / "encrypted.7z", "FILE_ID.DIZ"},
                            dir / "src"));
    // The first archive encrypts only the contents, so the reader still sees the member's name;
    // -mhe=on encrypts the list of names too. Hence one reason speaks of the description and the
    // other of the archive.
    ASSERT_TRUE(runArchiver(*sevenZip, {"a", "-bd", "-bso0", "-psecret", "-mhe=on", dir / "hidden.7z",
                                        "FILE_ID.DIZ"},
                            dir / "src"));
    std::filesystem::remove_all(dir / "src");
    cases.push_back({"encrypted.7z", "failed: the description is encrypted"});
    cases.push_back({"hidden.7z", "failed: the archive is encrypted"});
  }

  // Taken after all archives are made, so a difference at the end can only come from reading them.
  const std::vector<std::string> before = test::listDir(dir.path());
  // Left at the production defaults, so the 64 KiB in the expected reasons is the real member cap.
  ArchiveReadLimits limits;
  for (const Case& c : cases) {
    const std::string got = outcomeText(readArchiveDescription(dir / c.name, limits));
    if (c.expected.empty()) {
      EXPECT_NE(got, "found") << c.name;
      // Refused by the reader itself, not by a limit.
      EXPECT_EQ(got.find("archive reader"), std::string::npos) << c.name << ": " << got;
    } else {
      EXPECT_EQ(got, c.expected) << c.name;
    }
  }
  EXPECT_EQ(test::listDir(dir.path()), before);
}

}  // namespace
}  // namespace heraldo
