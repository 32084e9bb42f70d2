// The host object a plug-in receives: its faces, its memory and the file
// system of its data folder.

#include "HostFixture.h"

#include "core/contract/IHvBinaryFile.h"
#include "core/contract/IHvTextFile.h"
#include "foundation/HvObject.h"
#include "support/FileContents.h"

#include <cwchar>
#include <string>

namespace {

using HostObjectTest = HostFixture;

TEST_F(HostObjectTest, FacesAnswerTheirNamesAndShareOneCount) {
    // Another module's copies of the names, compared by their text.
    const char* const own[] = {"IHvRegister",    "IHvMemory",       "IHvFileSystem",
                               "IHvSysServices", "IHvFileServices", "IHvProcessServices"};
    // Each face is cast before it becomes void*, since the bases of one object can lie at
    // different addresses and the comparison below is by address.
    const void* faces[] = {
        static_cast<IHvRegister*>(host.get()),     static_cast<IHvMemory*>(host.get()),
        static_cast<IHvFileSystem*>(host.get()),   static_cast<IHvSysServices*>(host.get()),
        static_cast<IHvFileServices*>(host.get()), static_cast<IHvProcessServices*>(host.get())};
    // The count belongs to HvObject, not to AppObject, so this cast holds only while the factory
    // creates the host as an HvObject<AppObject>.
    auto* counted = static_cast<HvObject<AppObject>*>(host.get());
    const int32_t before = counted->reference_count();
    for (size_t i = 0; i < std::size(own); ++i) {
        SCOPED_TRACE(own[i]);
        void* face = host->QueryInterface(own[i]);
        EXPECT_EQ(face, faces[i]);
        EXPECT_EQ(counted->reference_count(), before + 1);
        // Gives back the reference of this round, so that the next one again starts from before.
        host->Release();
    }
    // The base interface is answered with the IHvRegister face. The text "IHvUnknown" from this
    // test's own pointer gets null below, so for this name equal text is not enough.
    EXPECT_EQ(host->QueryInterface(IHvUnknown::interface_name), faces[0]);
    host->Release();

    const char* const own_unknown = "IHvUnknown";
    const char* const not_offered = "IHvPrinterInfo";
    EXPECT_EQ(host->QueryInterface(own_unknown), nullptr);
    EXPECT_EQ(host->QueryInterface(not_offered), nullptr);
    // Refused queries must not leave a reference behind.
    EXPECT_EQ(counted->reference_count(), before);
}

TEST_F(HostObjectTest, RegisteringOutsideALibrarysLoadIsIgnored) {
    auto reg = host.query<IHvRegister>();
    reg->Register(1, HvPrinterTypeName);
    // The host was created over this table, so an accepted registration would show up here.
    EXPECT_TRUE(table.empty());
}

TEST_F(HostObjectTest, MemoryEntriesAreReusedAndForeignPointersIgnored) {
    auto memory = host.query<IHvMemory>();
    void* a = memory->Allocate(16);
    // A request for 0 bytes still gives a block that is counted and can be freed.
    void* b = memory->Allocate(0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(host->blocks_held(), 2u);

    // An address the host did not hand out must be ignored, not passed on to the heap; the
    // unchanged count shows it.
    int on_stack = 0;
    memory->Free(&on_stack);
    memory->Free(nullptr);
    EXPECT_EQ(host->blocks_held(), 2u);

    memory->Free(a);
    EXPECT_EQ(host->blocks_held(), 1u);
    memory->Free(a); // already freed: no longer the host's
    EXPECT_EQ(host->blocks_held(), 1u);
    EXPECT_EQ(memory->Allocate(-1), nullptr);
    EXPECT_EQ(memory->Reserved1(7), 0);
    EXPECT_EQ(memory->Reserved2(7), 0);
    // b and one more stay allocated: the host frees them when it goes, which
    // the leak checker of the sanitizer build would report otherwise.
    EXPECT_NE(memory->Allocate(8), nullptr);
}

TEST_F(HostObjectTest, BaseFolderIsCopiedOnlyWhenItFitsWithItsTerminator) {
    const std::wstring base = test_support::wide(data.path());
    // One character longer than the folder and filled with marks, so that a partial copy would be
    // seen.
    std::wstring buffer(base.size() + 1, L'#');
    // True means that the folder did not fit. The capacity includes the terminator: a folder of 10
    // characters needs 11, and with 10 nothing is written.
    EXPECT_TRUE(files->GetBaseFolder(buffer.data(), static_cast<int32_t>(base.size())));
    EXPECT_EQ(buffer, std::wstring(base.size() + 1, L'#'));
    EXPECT_FALSE(files->GetBaseFolder(buffer.data(), static_cast<int32_t>(base.size() + 1)));
    EXPECT_EQ(std::wstring(buffer.c_str()), base);
}

TEST_F(HostObjectTest, EveryNameLandsInsideTheDataFolder) {
    // Opening a file does not create folders, as the null for a missing folder further down shows,
    // so this one has to exist first.
    std::filesystem::create_directory(data / "sub");
    struct Case {
        const wchar_t* name;
        std::filesystem::path lands_at;
    };
    // A leading slash of either sort is dropped instead of leading to the root, and backslashes
    // inside a name separate folders.
    const Case cases[] = {
        {L"\\settings.txt", "settings.txt"},
        {L"/plain.txt", "plain.txt"},
        {L"bare.txt", "bare.txt"},
        {L"\\sub\\deeper.txt", "sub/deeper.txt"},
        {L"\\with blanks and \u00e9.txt", "with blanks and \u00e9.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lands_at.string());
        InterfacePtr<IHvTextFile> file(files->OpenTextFile(c.name), false);
        ASSERT_TRUE(file);
        file->WriteLine("kept", -1);
        // Drops the reference, which writes out the buffered text; the file could still be empty
        // when read before that.
        file.release();
        EXPECT_EQ(test_support::read_file(data / c.lands_at), "kept\r\n");
        EXPECT_TRUE(files->Exists(c.name));
    }
    EXPECT_EQ(files->OpenTextFile(L"\\no such folder\\x.txt"), nullptr);
    EXPECT_EQ(files->OpenBinaryFile(nullptr), nullptr);
}

TEST_F(HostObjectTest, FilesAreRenamedAndDeletedInsideTheDataFolder) {
    // The second file is there to block the first rename. That refusal must leave a.txt in place,
    // since the next rename moves it.
    test_support::write_file(data / "a.txt", "a");
    test_support::write_file(data / "b.txt", "b");
    EXPECT_FALSE(files->Exists(L"\\missing.txt"));
    EXPECT_FALSE(files->Exists(L"\\"));                      // the folder itself
    EXPECT_FALSE(files->RenameFile(L"\\a.txt", L"\\b.txt")); // never replaces
    EXPECT_TRUE(files->RenameFile(L"\\a.txt", L"\\c.txt"));
    EXPECT_EQ(test_support::read_file(data / "c.txt"), "a");
    EXPECT_TRUE(files->DeleteFile(L"\\c.txt"));
    EXPECT_FALSE(files->DeleteFile(L"\\c.txt"));
    EXPECT_FALSE(files->Exists(L"\\c.txt"));
}

} // namespace
