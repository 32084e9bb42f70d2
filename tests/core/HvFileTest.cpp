// The files a plug-in opens in its data folder: line ends folded on reading,
// written text buffered and overwriting from the start, bytes straight
// through the binary face.

#include "HostFixture.h"

#include "core/contract/IHvBinaryFile.h"
#include "core/contract/IHvTextFile.h"
#include "support/FileContents.h"

#include <string>

namespace {

using test_support::read_file;
using test_support::write_file;

// Takes over the reference from OpenTextFile. A failed open gives an empty pointer, so callers
// check it before use.
InterfacePtr<IHvTextFile> open_text(IHvFileSystem* files, const wchar_t* name) {
    return InterfacePtr<IHvTextFile>(files->OpenTextFile(name), false);
}

// The character stays an int32_t until it has been compared with the end mark: byte 0xFF arrives
// as 255, and narrowed first it could be mistaken for -1.
std::string read_chars(IHvTextFile& file) {
    std::string chars;
    for (int32_t c = file.ReadChar(); c != -1; c = file.ReadChar())
        chars += static_cast<char>(c);
    return chars;
}

using HvFileTest = HostFixture;

TEST_F(HvFileTest, ReadingFoldsEveryLineEndIntoOne) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string chars;
    };
    // Two different line end characters in a row make one line end, in either order. In "a\r\n\nb"
    // the first two pair up and the third stands alone, which gives two. Texts with a zero byte
    // pass their length, as the string would otherwise stop at the zero.
    const Case cases[] = {
        {"pairs both ways", std::string("a\r\nb\n\rc"), "a\nb\nc"},
        {"lone line feed and carriage return", std::string("a\nb\rc"), "a\nb\nc"},
        {"a pair then a lone line feed", std::string("a\r\n\nb"), "a\n\nb"},
        {"zero bytes are skipped", std::string("a\0b", 3), "ab"},
        {"a zero keeps the pending partner", std::string("a\r\0\nb", 5), "a\nb"},
        {"high characters", std::string("\xe9\xff"), "\xe9\xff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(data / "lines.txt", c.bytes);
        // Opened anew in each round and released at its end, so no pairing state or position
        // carries over to the next case.
        auto file = open_text(files.get(), L"\\lines.txt");
        ASSERT_TRUE(file);
        EXPECT_EQ(read_chars(*file.get()), c.chars);
    }
}

TEST_F(HvFileTest, ANewNameGivesAnEmptyFileThatEndsAtOnce) {
    auto file = open_text(files.get(), L"\\new.txt");
    ASSERT_TRUE(file);
    // Filled beforehand to show that ReadLine terminates the buffer even when there is nothing to
    // read.
    char line[8] = "junk";
    EXPECT_FALSE(file->ReadLine(line, sizeof line));
    EXPECT_STREQ(line, "");
    EXPECT_TRUE(std::filesystem::exists(data / "new.txt"));
}

TEST_F(HvFileTest, ReadLineStopsAtLineEndsAndAtItsCapacity) {
    write_file(data / "lines.txt", "abcdef\r\nlast");
    auto file = open_text(files.get(), L"\\lines.txt");
    // Room for three characters and the terminator, so "abcdef" comes out as "abc" and "def".
    char line[4];
    EXPECT_TRUE(file->ReadLine(line, sizeof line));
    EXPECT_STREQ(line, "abc");
    EXPECT_TRUE(file->ReadLine(line, sizeof line));
    EXPECT_STREQ(line, "def");
    // The line end after a full buffer ends a line of its own.
    EXPECT_TRUE(file->ReadLine(line, sizeof line));
    EXPECT_STREQ(line, "");
    EXPECT_TRUE(file->ReadLine(line, sizeof line));
    EXPECT_STREQ(line, "las");
    // False means that the end of the file was reached, not that the buffer is empty: the last "t"
    // comes with it, so a reader has to use the text before it stops.
    EXPECT_FALSE(file->ReadLine(line, sizeof line));
    EXPECT_STREQ(line, "t");
}

TEST_F(HvFileTest, WrittenTextOverwritesFromTheStartAndKeepsTheRest) {
    write_file(data / "old.txt", "0123456789");
    {
        auto file = open_text(files.get(), L"\\old.txt");
        EXPECT_TRUE(file->WriteLine("x", -1));
    } // release writes what the buffer holds
    // Opening keeps the old contents. The three bytes of "x\r\n" replace "012" and the other seven
    // stay.
    EXPECT_EQ(read_file(data / "old.txt"), "x\r\n3456789");
}

TEST_F(HvFileTest, SwitchingBetweenReadingAndWritingGoesToTheStart) {
    write_file(data / "switch.txt", "abc");
    auto file = open_text(files.get(), L"\\switch.txt");
    EXPECT_EQ(file->ReadChar(), 'a');
    EXPECT_EQ(file->ReadChar(), 'b');
    // After two reads the position is behind 'b', yet the write lands on 'a' because the change of
    // direction goes back to the start.
    EXPECT_TRUE(file->WriteChar('Z'));
    // The change back to reading starts over too, and must show the 'Z' even though the file has
    // not been released yet.
    EXPECT_EQ(file->ReadChar(), 'Z');
    EXPECT_EQ(file->ReadChar(), 'b');
    file.release();
    EXPECT_EQ(read_file(data / "switch.txt"), "Zbc");
}

TEST_F(HvFileTest, TextLongerThanTheBufferIsWrittenWhole) {
    // The length has to stay above the size of the write buffer for this test to mean anything, so
    // it must grow if the buffer does.
    const std::string text(10000, 'q');
    {
        auto file = open_text(files.get(), L"\\long.txt");
        EXPECT_TRUE(file->WriteLine(text.c_str(), static_cast<int32_t>(text.size())));
    }
    EXPECT_EQ(read_file(data / "long.txt"), text + "\r\n");
}

TEST_F(HvFileTest, TheBinaryFaceReadsAndWritesBytesWhereItIsPlaced) {
    InterfacePtr<IHvBinaryFile> file(files->OpenBinaryFile(L"\\data.bin"), false);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Write("\x01\x02\x03\x04", 4), 4);
    EXPECT_EQ(file->Tell(), 4);
    // GetSize must leave the position alone, hence the same Tell before and after it.
    EXPECT_EQ(file->GetSize(), 4);
    EXPECT_EQ(file->Tell(), 4);
    // Seek answers 0 on success, unlike Read and Write, which answer with a number of bytes.
    EXPECT_EQ(file->Seek(1), 0);
    char two[2] = {};
    EXPECT_EQ(file->Read(two, 2), 2);
    EXPECT_EQ(std::string(two, 2), "\x02\x03");
    // The position is 3 in a file of 4 bytes, so a request for two gives the one that is left.
    EXPECT_EQ(file->Read(two, 2), 1);
    EXPECT_NE(file->Seek(-1), 0);
}

TEST_F(HvFileTest, BothFacesAreOneFile) {
    auto text = open_text(files.get(), L"\\faces.txt");
    const char* const own_unknown = "IHvUnknown"; // another module's copy of the name
    const char* const own_binary = "IHvBinaryFile";
    const char* const own_text = "IHvTextFile";
    const char* const other = "IHvMemory";

    InterfacePtr<IHvBinaryFile> binary(
        static_cast<IHvBinaryFile*>(text->QueryInterface(own_binary)), false);
    ASSERT_TRUE(binary);
    void* unknown = text->QueryInterface(own_unknown);
    // The base interface is the binary face here, and unlike the plug-in host this object accepts
    // the name by its text.
    EXPECT_EQ(unknown, static_cast<void*>(binary.get()));
    // Gives back the reference of the query just made. The count is shared, so it does not matter
    // which face releases it.
    binary->Release();
    void* text_again = binary->QueryInterface(own_text);
    EXPECT_EQ(text_again, static_cast<void*>(text.get()));
    text->Release();
    EXPECT_EQ(text->QueryInterface(other), nullptr);

    // Bytes written through one face are there for the other.
    binary->Write("hi\n", 3);
    // Writing left the position at the end, so it is put back before the text face reads.
    binary->Seek(0);
    EXPECT_EQ(read_chars(*text.get()), "hi\n");
}

} // namespace
