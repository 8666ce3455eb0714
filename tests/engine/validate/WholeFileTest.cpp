/*
 * Runs WholeFile::Read over a table of paths made in a temporary folder and compares the result
 * code and the bytes. Each case is read three times, into a string, a WholeFile::Bytes and a
 * vector, so the three destinations must agree.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/validate/WholeFile.h"

namespace fs = std::filesystem;

namespace {
// The process id in the name keeps test programs running at the same time apart; the destructor
// deletes the folder with its contents.
struct Folder {
    fs::path path = fs::temp_directory_path() / ("whole-file-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(path); }
    ~Folder() { fs::remove_all(path); }
    std::string Write(const std::string& name, const std::string& bytes) const {
        // The unnamed stream is closed at the end of this statement, so the bytes are written
        // before the path is handed out.
        std::ofstream(path / name, std::ios::binary) << bytes;
        return (path / name).string();
    }
};
}  // namespace

TEST(WholeFile, ReadsAllOfARegularFileWithinItsLimit) {
    const Folder folder;
    const std::string big(200'000, 'x');  // past one read block
    struct Case {
        std::string path;
        std::size_t limit;
        WholeFile::Result result;
        std::string bytes;
    };
    ::mkfifo((folder.path / "pipe").c_str(), 0600);  // opened without blocking, then refused
    // The limit is inclusive: 4 bytes pass a limit of 4, while 5 bytes are TooLarge.
    const Case cases[] = {
        {folder.Write("empty", ""), 10, WholeFile::Result::Read, ""},
        {folder.Write("text", std::string("a\0b\n", 4)), 4, WholeFile::Result::Read, std::string("a\0b\n", 4)},
        {folder.Write("big", big), big.size(), WholeFile::Result::Read, big},
        {folder.Write("over", "12345"), 4, WholeFile::Result::TooLarge, ""},
        {(folder.path / "absent").string(), 10, WholeFile::Result::Missing, ""},
        {folder.path.string(), 10, WholeFile::Result::NotRegular, ""},
        {(folder.path / "pipe").string(), 10, WholeFile::Result::NotRegular, ""},
    };
    for (const Case& c : cases) {
        // The old contents expose a read that appends instead of replacing, even for the empty
        // file.
        std::string text = "left over";
        WholeFile::Bytes reused(3, 'z');
        std::vector<unsigned char> bytes(3, 'z');
        EXPECT_EQ(WholeFile::Read(c.path, c.limit, text), c.result) << c.path;
        EXPECT_EQ(WholeFile::Read(c.path, c.limit, reused), c.result) << c.path;
        EXPECT_EQ(WholeFile::Read(c.path, c.limit, bytes), c.result) << c.path;
        if (c.result != WholeFile::Result::Read) continue;
        EXPECT_EQ(text, c.bytes) << c.path;
        EXPECT_EQ(std::string(reused.begin(), reused.end()), c.bytes) << c.path;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes) << c.path;
    }
}
